/*
 * Sets one field of the shared row look from a layout attribute, parsing the text according to the
 * field's type. A false result tells the caller that the name is not a row attribute, so the
 * caller can handle it itself.
 */
#include "ui/ListOwnerAttributes.h"

#include "ui/UiParse.h"

namespace DuiLib {

bool ApplyListItemAttribute(TListInfoUI& info, const CDuiString& name, const CDuiString& value) {
    // A malformed font number gives -1. Malformed colours give 0 through parse::Color's default
    // fallback.
    if (name == "itemfont")
        info.font = parse::Int(value, -1);
    else if (name == "itemtextcolor")
        info.textColor = parse::Color(value);
    else if (name == "itembkcolor")
        info.bkColor = parse::Color(value);
    else if (name == "itemselectedtextcolor")
        info.selectedTextColor = parse::Color(value);
    else if (name == "itemselectedbkcolor")
        info.selectedBkColor = parse::Color(value);
    else if (name == "itemhottextcolor")
        info.hotTextColor = parse::Color(value);
    else if (name == "itemhotbkcolor")
        info.hotBkColor = parse::Color(value);
    else if (name == "itemdisabledtextcolor")
        info.disabledTextColor = parse::Color(value);
    else if (name == "itemlinecolor")
        info.lineColor = parse::Color(value);
    else if (name == "itemhotimage")
        info.hotImage = value;
    else if (name == "itemselectedimage")
        info.selectedImage = value;
    else if (name == "itemtextpadding")
        info.textPadding = parse::Rect(value);
    else if (name == "multiselect")
        info.multiSelect = parse::Bool(value);
    else if (name == "columnwidths") {
        // The list is replaced, not appended to. For example, "80,,120" yields 80, 0, 120, because
        // Split keeps empty pieces and Int turns them into 0.
        info.columnWidths.clear();
        for (const auto& piece : parse::Split(value, ','))
            info.columnWidths.push_back(parse::Int(piece));
    } else
        return false;
    return true;
}

} // namespace DuiLib
