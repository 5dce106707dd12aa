/*
 * Finds a setting's label by its key; an unknown key gives an empty text.
 */
#include "setting_labels.h"

QString LabelOf(char key)
{
    for (const SettingLabel& label : kSettingLabels)
        if (label.key == key)
            return QString::fromLatin1(label.text.data(), static_cast<qsizetype>(label.text.size()));
    return {};
}
