/*
 * Checks the resources built into the program and the English satellite file. The German set comes
 * from the embedded data through TaroxResourceData and must pass verify and hold the control and
 * property page type names under their string ids. The English satellite, loaded from its file,
 * must offer exactly the same ids of each resource type as the German set. In both languages,
 * toolbox bitmaps 1 and 2 must measure 16 by 15.
 */
#include "platform/resources/resourcedata.h"
#include "platform/resources/resourcemodule.h"

#include <gtest/gtest.h>

namespace tarox {
namespace {

std::unique_ptr<ResourceModule> builtInGerman()
{
    std::size_t size = 0;
    // An empty embedded blob fails the check below, but fromData is still called, so a null result
    // stops the caller at its ASSERT_TRUE.
    const unsigned char* data = TaroxResourceData(&size);
    EXPECT_GT(size, 0u);
    return ResourceModule::fromData(data, "de");
}

TEST(ResourceShipped, GermanSetIsBuiltInAndHoldsTheTypeNames)
{
    const auto german = builtInGerman();
    ASSERT_TRUE(german);
    std::string error;
    EXPECT_TRUE(german->verify(&error)) << error;

    const std::pair<std::uint32_t, const char*> typeNames[] = {
        {5200, "Tarox History Control"},
        {5220, "Tarox AlarmList Control"},
        {5204, "Tarox History Property Page"},
        {5202, "Tarox History Property Page General"},
        {5208, "Tarox History Property Page Strips"},
        {5221, "Tarox AlarmList General Property Page"},
        {5225, "Tarox AlarmList Display Property Page"},
    };
    for (const auto& [id, text] : typeNames)
        EXPECT_EQ(german->string(id), text) << id;
}

TEST(ResourceShipped, EnglishSatelliteHasExactlyTheResourcesOfTheGermanSet)
{
    // The module finds its satellites by its own file name.
    EXPECT_TRUE(std::string(ENGLISH_SATELLITE).ends_with("/libtaroxhis0409.loc")) << ENGLISH_SATELLITE;

    std::string error;
    const auto english = ResourceModule::loadSatellite(ENGLISH_SATELLITE, &error);
    ASSERT_TRUE(english) << error;
    const auto german = builtInGerman();
    ASSERT_TRUE(german);

    for (const ResourceType type :
         {ResourceType::String, ResourceType::Bitmap, ResourceType::Menu, ResourceType::DialogTemplate}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Only the id lists are compared, not their contents, so a resource added to one language
        // and forgotten in the other fails here.
        EXPECT_EQ(english->ids(type), german->ids(type));
    }
}

TEST(ResourceShipped, ToolboxBitmapsAreSixteenByFifteenInEveryLanguage)
{
    std::string error;
    const auto english = ResourceModule::loadSatellite(ENGLISH_SATELLITE, &error);
    ASSERT_TRUE(english) << error;
    const auto german = builtInGerman();
    ASSERT_TRUE(german);

    for (const ResourceModule* module : {german.get(), english.get()}) {
        // Ids 1 and 2 are checked in both modules; the module name in the message tells which
        // language failed.
        for (const std::uint32_t id : {1u, 2u})
            EXPECT_EQ(module->bitmap(id).size(), QSize(16, 15)) << module->name() << " bitmap " << id;
    }
}

} // namespace
} // namespace tarox
