// WTL::CPoint, WTL::CSize and WTL::CRect together.
#pragma once

#include "windowlayer/CPoint.h"
#include "windowlayer/CRect.h"
#include "windowlayer/CSize.h"
