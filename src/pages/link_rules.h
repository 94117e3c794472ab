#pragma once

#include <QString>
#include <vector>

// The link rules of an item: what choosing an entry of its list does to
// other items' lists. The "link" text holds rules separated by "|", each of
// four fields separated by "," (value, kind, target, setvalue):
//
//     2,0,5|1,1,4|0,2,6,3
//
// hides item 5 while entry 2 is chosen, disables item 4 while entry 1 is
// chosen, and selects entry 3 of item 6 when entry 0 is chosen.

// What a rule does to its target while the own list shows `value`.
enum class LinkKind {
    Hide = 0,    // hidden while equal, shown otherwise
    Disable = 1, // disabled while equal, enabled otherwise
    Select = 2,  // when equal, the target selects `setvalue`
    Other,       // any other number: no effect on the target
};

// One rule with its fields as written; numbers are read only where they are
// used, so a field that is never used may hold anything.
struct LinkRule {
    QString value;
    QString kind;
    QString target; // the target's control is "cbItem" + this text, as written
    QString setvalue;
};

struct LinkRules {
    std::vector<LinkRule> rules; // the complete rules, in order
    // A rule of fewer than four fields came after them: the handler applies
    // the rules before it and then ends, without cascade or editor step.
    bool cut = false;
};

// An item's link text as rules. "" and "0" hold none. The text is cut like
// an option list; a range in it that does not convert throws ConversionError.
LinkRules ParseLinkRules(const QString& link);

// Does the item's link text hold rules at all ("" and "0" do not)?
bool HasLinkRules(const QString& link);

// A field read as a decimal integer; throws ConversionError
// ("'x' is not a valid integer value") when it is none.
int LinkNumber(const QString& field);

// The kind field read as a number; throws ConversionError when it is none.
LinkKind ParseLinkKind(const QString& field);
