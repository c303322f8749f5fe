// Everything a caller of the automation interface needs: the object model and
// CreateObject("Excel.Application").
#pragma once

#include "automation/excel.h"
#include "automation/registry.h"
