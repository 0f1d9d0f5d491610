/*
 * Checks that a singleton's instance pointer is set by constructing the object and is null again
 * once the object is destroyed.
 */
#include "foundation/Singleton.h"

#include <gtest/gtest.h>

namespace {

class Registry : public pando::Utility::Singleton<Registry> {
};

} // namespace

TEST(Singleton, InstanceIsPublishedForTheObjectsLifetime)
{
    EXPECT_EQ(Registry::Instance(), nullptr);
    {
        Registry registry;
        EXPECT_EQ(Registry::Instance(), &registry);
        EXPECT_EQ(Registry::s_instance, &registry);
    }
    EXPECT_EQ(Registry::Instance(), nullptr);
}
