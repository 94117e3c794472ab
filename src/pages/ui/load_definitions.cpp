// Loading a model definition on the window's own thread, for the menus and
// the device discovery (the worker loads after an identification).
#include "app/ui/tfrm_interface.h"

#include "core/ini_document.h"
#include "pages/model_definitions.h"

void TfrmInterface::LoadDefinitions(const QString& section)
{
    AppState& s = *FState;
    if (!section.isEmpty())
        s.FController = section.toLatin1().toStdString();
    // Slots beyond the new counts keep what they held, as a load in place would.
    VERSION model = s.FModel;
    ModelPictures pictures;
    const std::shared_ptr<const IniDocument> ini = s.FLangIni;
    if (ini)
        pictures = LoadModelDefinition(*ini, ChooseCandidates(*ini, section, s), model);
    // Applied as the newest load: a worker load still under way for an older
    // identity is dropped when it ends, so it cannot overwrite this model.
    ApplyDefinitionsResult(++FLoadGeneration, ini != nullptr, model, pictures);
}
