#pragma once
// The on/off settings in one table: the stored key, the mirror field it drives and the value it has
// while unset or holding anything but "on" or "off". Reading and storing both go through it.

#include <span>

#include <QStringView>

#include "state/settings/MirrorFields.h"

namespace qf {

struct SwitchSetting
{
    QStringView key;
    bool MirrorFields::*field;
    bool fallback;
};

std::span<const SwitchSetting> switchSettings();
// The row of `key`; nothing when it is not a switch.
const SwitchSetting* switchSetting(QStringView key);

} // namespace qf
