// Keeps the rig library non-empty before the simulated devices join it.
namespace esc_testrig { int Anchor() { return 0; } }
