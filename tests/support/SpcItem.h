// An SPC item as the main window defines it: a circle diameter of an element
// (element 1 unless told), with its subgroup size and limits, without values.
#pragma once

#include "spc/SpcStatistic.h"

inline TSpcStatistic MakeSpcItem(const char* name, int n, double nominal, double upper, double lower,
                             int element = 1)
{
    TSpcStatistic item;
    item.Name = name;
    item.Key = "Circle_Diameter";
    item.SubgroupSize = n;
    item.ElementNumber = element;
    item.Nominal = nominal;
    item.UpperLimit = upper;
    item.LowerLimit = lower;
    return item;
}
