// Utils::DrawTools: the empty mix-in that marks a view as a user of the
// drawing helpers (DrawingHelpers.h).
#pragma once

namespace Utils {

class DrawTools {};

}  // namespace Utils
