#include "pages/link_rules.h"

#include "core/utils.h"
#include "pages/conversions.h"

bool HasLinkRules(const QString& link)
{
    // The model files write "0" for an item without rules, as the page
    // builder's link pass reads it.
    return !link.isEmpty() && link != QStringLiteral("0");
}

LinkRules ParseLinkRules(const QString& link)
{
    LinkRules parsed;
    if (!HasLinkRules(link))
        return parsed;
    for (const QString& text : ExpandValueList(link)) {
        const QStringList fields = SplitText(QStringLiteral(","), text, 0);
        if (fields.size() < 4) {
            parsed.cut = true;
            break;
        }
        parsed.rules.push_back({fields[0], fields[1], fields[2], fields[3]});
    }
    return parsed;
}

int LinkNumber(const QString& field)
{
    // Blanks around the digits are allowed, as in the group lists.
    return ConvertInteger(field);
}

LinkKind ParseLinkKind(const QString& field)
{
    switch (LinkNumber(field)) {
    case 0: return LinkKind::Hide;
    case 1: return LinkKind::Disable;
    case 2: return LinkKind::Select;
    default: return LinkKind::Other;
    }
}
