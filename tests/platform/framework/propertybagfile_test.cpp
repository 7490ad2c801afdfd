/*
 * Round-trips a PropertyBag through its text form with propertyBagToText and propertyBagFromText,
 * then reads the values back through a BagPropExchange. The exchange returns false for an absent
 * name and throws ArchiveException for malformed text or for a stored value that does not fit the
 * requested type. The file functions readPropertyBagFile and writePropertyBagFile are checked for
 * a missing file and for a save that cannot be written, both of which raise AutomationException.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>

#include "platform/framework/archiveexception.h"
#include "platform/framework/bagpropexchange.h"
#include "platform/framework/propertybagfile.h"
#include "support/filesizelimit.h"

namespace {

TEST(PropertyBagFile, KeepsEveryValueTypeThroughItsTextForm)
{
    PropertyBag bag;
    bag.write("Short", Variant(std::int16_t{-3002}));
    bag.write("Long", Variant(std::int32_t{65548}));
    bag.write("Real", Variant(0.1));
    bag.write("Whole", Variant(100.0));
    bag.write("Flag", Variant(true));
    // A two-byte UTF-8 sequence and embedded double quotes, which must come back byte for byte
    // after the trip through text.
    bag.write("Text", Variant::fromAnsi("T\xc3\xbcr \"1\""));
    bag.write("Data", blobVariant(QByteArray::fromHex("0200000000ff")));

    const QByteArray text = propertyBagToText(bag);
    // The saved form itself is checked here, not only the round trip: a blob becomes an object
    // with a "blob" key, holding space-separated lowercase hex pairs and indented eight spaces.
    EXPECT_TRUE(text.contains("\"Data\": {\n        \"blob\": \"02 00 00 00 00 ff\""));
    const PropertyBag back = propertyBagFromText(text);

    // Values come back as the exchange reads them.
    BagPropExchange px(back);
    std::int16_t s = 0;
    std::int32_t l = 0;
    double real = 0, whole = 0;
    bool flag = false;
    std::string textValue;
    QByteArray data;
    EXPECT_TRUE(px.exchange("Short", s));
    EXPECT_TRUE(px.exchange("Long", l));
    EXPECT_TRUE(px.exchange("Real", real));
    EXPECT_TRUE(px.exchange("Whole", whole));
    EXPECT_TRUE(px.exchange("Flag", flag));
    EXPECT_TRUE(px.exchange("Text", textValue));
    EXPECT_TRUE(px.exchangeBlob("Data", data));
    EXPECT_EQ(s, -3002);
    EXPECT_EQ(l, 65548);
    // 0.1 is compared exactly, so the text form must keep every bit of the double rather than a
    // rounded decimal.
    EXPECT_EQ(real, 0.1);
    EXPECT_EQ(whole, 100.0);
    EXPECT_TRUE(flag);
    EXPECT_EQ(textValue, "T\xc3\xbcr \"1\"");
    EXPECT_EQ(data, QByteArray::fromHex("0200000000ff"));
    // A missing name returns false and leaves the target alone, so l still holds 65548 from the
    // earlier read.
    EXPECT_FALSE(px.exchange("Missing", l));
    EXPECT_EQ(l, 65548);
}

TEST(PropertyBagFile, MalformedTextIsAnArchiveError)
{
    // Each case is broken in a different way: an unclosed object, a truncated save, an array at
    // the top, a null value, an array value, a blob with a non-hex digit, a blob with an odd digit
    // count, and an object without the "blob" key.
    const char* cases[] = {
        "{",
        "{\n    \"Legend\": false,\n    \"_Version\": 65548\n",  // a saved file without its final brace
        "[1, 2]",
        "{\"A\": null}",
        "{\"A\": [1]}",
        "{\"A\": {\"blob\": \"0g\"}}",
        "{\"A\": {\"blob\": \"012\"}}",
        "{\"A\": {\"other\": \"00\"}}",
    };
    for (const char* text : cases) EXPECT_THROW(propertyBagFromText(text), ArchiveException) << text;
}

TEST(PropertyBagFile, WrongTypesAreArchiveErrors)
{
    const PropertyBag bag = propertyBagFromText(
        R"({"Text": "abc", "Number": 5, "Big": 70000, "Negative": -1, "Blob": {"blob": "00"}})");
    BagPropExchange px(bag);
    std::int32_t number = 0;
    std::uint16_t count = 0;
    std::int16_t small = 0;
    QByteArray blob;
    // Kind mismatches: a string read into an integer, a number read as a blob, and a blob read
    // into an integer.
    EXPECT_THROW(px.exchange("Text", number), ArchiveException);
    EXPECT_THROW(px.exchangeBlob("Number", blob), ArchiveException);
    EXPECT_THROW(px.exchange("Blob", number), ArchiveException);
    // 70000 exceeds both int16 and uint16 (at most 65535), and -1 cannot be unsigned; each throws
    // instead of wrapping, while 5 fits and is accepted.
    EXPECT_THROW(px.exchange("Big", small), ArchiveException);
    EXPECT_THROW(px.exchange("Big", count), ArchiveException);
    EXPECT_THROW(px.exchange("Negative", count), ArchiveException);
    EXPECT_TRUE(px.exchange("Number", count));
    EXPECT_EQ(count, 5);
}

TEST(PropertyBagFile, MissingFileIsAClearError)
{
    QTemporaryDir dir;
    try {
        readPropertyBagFile(dir.filePath("none.json"));
        FAIL();
    } catch (const AutomationException& e) {
        // The error carries E_FAIL, and its description names the file, so a user can tell which
        // file is missing.
        EXPECT_EQ(e.code(), E_FAIL);
        EXPECT_NE(e.description().find("none.json"), std::string::npos);
    }
}

TEST(PropertyBagFile, ASaveThatCannotBeWrittenRaisesTheReasonAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ctrl.json");
    PropertyBag bag;
    bag.write("Legend", Variant(true));
    writePropertyBagFile(bag, path);
    bag.write("Legend", Variant(false));
    try {
        // With this FileSizeLimit of 0 in scope the write fails, and the message is expected to be
        // the path, then ": ", then the strerror text for EFBIG.
        const FileSizeLimit full(0);
        writePropertyBagFile(bag, path);
        ADD_FAILURE() << "the save reported success";
    } catch (const AutomationException& e) {
        EXPECT_EQ(e.description(), path.toStdString() + ": " + std::strerror(EFBIG));
    }
    // The file is still readable and still holds true, so the failed save left the earlier file in
    // place.
    const PropertyBag saved = readPropertyBagFile(path);
    const Variant* kept = saved.read("Legend");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->boolVal());
}

}  // namespace
