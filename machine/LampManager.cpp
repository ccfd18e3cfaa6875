#include "machine/LampManager.h"

#include <algorithm>

TLampManager::TLampManager()
{
    std::fill(std::begin(Level), std::end(Level), 65);
}
