/*
 * Looks the key up in kValueKeys and stores the converted text through the matching pointer to
 * member.
 */
#include "value_keys.h"

#include "number_text.h"

bool StoreValueLine(ViewerSettings& settings, char key, std::string_view valueText)
{
    for (const ValueKey& valueKey : kValueKeys) {
        if (valueKey.key == key) {
            settings.*valueKey.field = TextToInteger(valueText);
            return true;
        }
    }
    return false;
}
