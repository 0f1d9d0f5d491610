// Linked into test programs only: a fixed captcha seed from the environment
// variable OSTRANE_TEST_CAPTCHA_SEED (decimal), so that tests driving the
// login dialog from outside know its digits. The program itself never links
// this, so it ignores the variable.
#include <cstdlib>
#include <string>

#include "shell/login/CaptchaPicture.h"

namespace {

const bool g_seedTaken = [] {
    const char* text = std::getenv("OSTRANE_TEST_CAPTCHA_SEED");
    if (text == nullptr || *text == '\0') {
        return false;
    }
    char* end = nullptr;
    const unsigned long seed = std::strtoul(text, &end, 10);
    if (end == nullptr || *end != '\0') {
        return false;
    }
    Dialogs::CaptchaPicture::SetSeedForTests(static_cast<std::uint32_t>(seed));
    return true;
}();

}  // namespace
