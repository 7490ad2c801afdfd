/*
 * Tests the serialising Archive and the blob that wraps it. It covers count and string-length
 * prefixes, the wide string form, and class records written once and then referred to by index,
 * with an escape for high indexes. It also checks that malformed input raises an ArchiveException
 * with a specific cause. Item and Other are registered with different schemas, so the schema
 * stored with each class can be checked on reading.
 */
#include <gtest/gtest.h>

#include <QBuffer>

#include "platform/framework/archive.h"
#include "platform/framework/blob.h"

namespace {

// A small serialisable class holding one number.
class Item : public SerialObject {
public:
    static const RuntimeClass serialClass;
    // The object's only stored field; 7 is what a fresh object holds.
    std::int32_t value = 7;
    // Records the schema load was given, showing which class record the object was read under.
    std::uint16_t schemaRead = 0;

    const RuntimeClass& runtimeClass() const override { return serialClass; }
    void store(Archive& ar) const override { ar.write(value); }
    void load(Archive& ar, std::uint16_t schema) override
    {
        schemaRead = schema;
        value = ar.read<std::int32_t>();
    }
};
// Item's class record: its name, schema 3, and a factory the reader uses to make the object before
// calling load.
const RuntimeClass Item::serialClass{"Item", 3, [] { return std::unique_ptr<SerialObject>(new Item); }};

class Other : public Item {
public:
    static const RuntimeClass serialClass;
    const RuntimeClass& runtimeClass() const override { return serialClass; }
};
const RuntimeClass Other::serialClass{"Other", 1, [] { return std::unique_ptr<SerialObject>(new Other); }};

// Registration makes the classes known to readObject by name; an unregistered name is rejected as
// badClass.
const RuntimeClassRegistration itemRegistration(Item::serialClass);
const RuntimeClassRegistration otherRegistration(Other::serialClass);

QByteArray written(const std::function<void(Archive&)>& write)
{
    // Drops the first four bytes, the byte count makeBlob puts before the archive.
    return makeBlob(write).mid(4);
}

// Reads bytes with read; the archive error's cause, or -1 when none is raised.
int causeOf(const QByteArray& bytes, const std::function<void(Archive&)>& read)
{
    // readBlob ignores the leading number's value, so four zero bytes go in front of the bytes
    // under test.
    QByteArray blob = QByteArray(4, '\0') + bytes;
    try {
        readBlob(blob, read);
    } catch (const ArchiveException& e) {
        // Every bad-data error carries this same code; only the cause tells the cases apart.
        EXPECT_EQ(e.code(), CTL_E_INVALIDFILEFORMAT);
        return e.cause();
    }
    return -1;
}

TEST(Archive, CountsAndStringsUseTheShortestPrefix)
{
    const struct {
        std::uint32_t length;
        QByteArray prefix;
    } cases[] = {
        {0, QByteArray::fromHex("00")},
        {254, QByteArray::fromHex("fe")},
        {255, QByteArray::fromHex("ffff00")},
        {0xFFFD, QByteArray::fromHex("fffdff")},
        {0xFFFE, QByteArray::fromHex("ffffff" "feff0000")},
        {0x10000, QByteArray::fromHex("ffffff" "00000100")},
    };
    // Each length is written as a string of x's, which must come out as the expected prefix
    // followed by exactly the text, and read back unchanged.
    for (const auto& c : cases) {
        const std::string text(c.length, 'x');
        const QByteArray bytes = written([&](Archive& ar) { ar.writeString(text); });
        EXPECT_EQ(bytes.left(c.prefix.size()), c.prefix) << c.length;
        EXPECT_EQ(bytes.size(), c.prefix.size() + static_cast<qsizetype>(c.length));
        std::string back;
        readBlob(QByteArray(4, '\0') + bytes, [&](Archive& ar) { back = ar.readString(); });
        EXPECT_EQ(back, text);
    }
    // A bare count of 0xFFFE takes two bytes where a string of that length needed seven, while a
    // count of 0xFFFF takes six.
    EXPECT_EQ(written([](Archive& ar) { ar.writeCount(0xFFFE); }), QByteArray::fromHex("feff"));
    EXPECT_EQ(written([](Archive& ar) { ar.writeCount(0xFFFF); }), QByteArray::fromHex("ffffffff0000"));
}

TEST(Archive, ReadsTheWideStringForm)
{
    // 0xFF, the marker 0xFFFE, the length 3 again, then UTF-16LE "Tür".
    const QByteArray bytes = QByteArray::fromHex("fffeff03" "5400fc007200" "ff" "feff" "ff0100" "4100");
    std::string first, second;
    readBlob(QByteArray(4, '\0') + bytes, [&](Archive& ar) {
        first = ar.readString();
        second = ar.readString();
    });
    EXPECT_EQ(first, "T\xc3\xbcr");
    EXPECT_EQ(second, "A");  // the repeated length in its 16-bit form
}

TEST(Archive, NamesAClassOnceAndThenByIndex)
{
    Item a, b, c;
    Other o;
    a.value = 1;
    const QByteArray bytes = written([&](Archive& ar) {
        ar.writeObject(&a);  // class 1, object 2
        ar.writeObject(&o);  // class 3, object 4
        ar.writeObject(&b);  // object 5
        ar.writeObject(nullptr);
        ar.writeObject(&c);
    });
    // The first object of each class carries the class's name and schema; later objects of a known
    // class and the null pointer take shorter forms.
    EXPECT_EQ(bytes.toHex(' '), QByteArray("ff ff 03 00 04 00 49 74 65 6d 01 00 00 00 "
                                           "ff ff 01 00 05 00 4f 74 68 65 72 07 00 00 00 "
                                           "01 80 07 00 00 00 00 00 01 80 07 00 00 00"));
    std::vector<std::unique_ptr<SerialObject>> read;
    readBlob(QByteArray(4, '\0') + bytes, [&](Archive& ar) {
        // Reads back all five objects in the order they were written.
        for (int i = 0; i < 5; ++i) read.push_back(ar.readObject());
    });
    EXPECT_EQ(&read[0]->runtimeClass(), &Item::serialClass);
    EXPECT_EQ(static_cast<Item&>(*read[0]).value, 1);
    EXPECT_EQ(static_cast<Item&>(*read[0]).schemaRead, 3);
    EXPECT_EQ(&read[1]->runtimeClass(), &Other::serialClass);
    EXPECT_EQ(static_cast<Item&>(*read[1]).schemaRead, 1);
    EXPECT_EQ(&read[2]->runtimeClass(), &Item::serialClass);
    EXPECT_EQ(static_cast<Item&>(*read[2]).schemaRead, 3);  // the schema stored with the class
    EXPECT_EQ(read[3], nullptr);
}

TEST(Archive, ClassIndexesFrom0x7FFFTakeTheEscape)
{
    // 0x7FFD objects of one class plus its class record use indexes 1 to 0x7FFE. That puts Other's
    // new class on 0x7FFF, the first index that needs the escape form.
    std::vector<Item> items(0x7FFD);
    Other first, second;
    const QByteArray bytes = written([&](Archive& ar) {
        for (const auto& item : items) ar.writeObject(&item);  // class 1, objects 2 to 0x7FFE
        ar.writeObject(&first);                                  // class 0x7FFF, object 0x8000
        ar.writeObject(&second);
    });
    EXPECT_EQ(bytes.right(10).toHex(' '), QByteArray("ff 7f ff 7f 00 80 07 00 00 00"));
    std::unique_ptr<Other> last;
    readBlob(QByteArray(4, '\0') + bytes, [&](Archive& ar) {
        // Skips every Item and the first Other, leaving the second, which refers to Other's class
        // through the escaped index.
        for (std::size_t i = 0; i < items.size() + 1; ++i) ar.readObject();
        last = ar.readObject<Other>();
    });
    ASSERT_TRUE(last);
    // Other never changes value, so the default 7 comes back.
    EXPECT_EQ(last->value, 7);
}

TEST(Archive, BadDataIsAnArchiveError)
{
    // Loops until something throws, so each case using it must end in an error.
    const auto readObjects = [](Archive& ar) {
        while (true) ar.readObject();
    };
    const auto readItem = [](Archive& ar) { ar.readObject<Item>(); };
    const struct {
        const char* name;
        QByteArray bytes;
        std::function<void(Archive&)> read;
        int cause;
    } cases[] = {
        {"empty", {}, readObjects, ArchiveException::endOfFile},
        {"truncated fields", QByteArray::fromHex("ffff03000400" "4974656d" "0100"), readObjects,
         ArchiveException::endOfFile},
        {"unregistered class", QByteArray::fromHex("ffff01000400" "4e6f6e65"), readObjects,
         ArchiveException::badClass},
        {"class of another type", QByteArray::fromHex("ffff01000500" "4f74686572" "00000000"), readItem,
         ArchiveException::badClass},
        {"class index never read", QByteArray::fromHex("0180"), readObjects, ArchiveException::badIndex},
        {"class index 0", QByteArray::fromHex("0080"), readObjects, ArchiveException::badIndex},
        {"index of an object", QByteArray::fromHex("ffff03000400" "4974656d" "01000000" "0280"), readObjects,
         ArchiveException::badIndex},
        {"reference to an earlier object", QByteArray::fromHex("ffff03000400" "4974656d" "01000000" "0200"),
         readObjects, ArchiveException::badIndex},
        {"escaped object reference", QByteArray::fromHex("ffff03000400" "4974656d" "01000000" "ff7f02000000"),
         readObjects, ArchiveException::badIndex},
        {"huge string", QByteArray::fromHex("ffffffffffffff" "41"), [](Archive& ar) { ar.readString(); },
         ArchiveException::endOfFile},
        {"huge wide string", QByteArray::fromHex("fffeffffffffffffff7f" "4100"),
         [](Archive& ar) { ar.readString(); }, ArchiveException::endOfFile},
    };
    // causeOf gives -1 when no error is raised, which matches none of the expected causes.
    for (const auto& c : cases) EXPECT_EQ(causeOf(c.bytes, c.read), c.cause) << c.name;
}

TEST(Blob, LeadingNumberCountsTheBytesAndIsIgnoredWhenReading)
{
    const QByteArray blob = makeBlob([](Archive& ar) { ar.writeCount(5); });
    // The leading number counts the two bytes that follow it.
    EXPECT_EQ(blob.toHex(' '), QByteArray("02 00 00 00 05 00"));
    std::uint32_t count = 0;
    // The leading number's value is not checked, and the bytes left over after the reader finishes
    // raise no error.
    readBlob(QByteArray::fromHex("ffffffff0500" "ffff"), [&](Archive& ar) { count = ar.readCount(); });
    EXPECT_EQ(count, 5u);
    // Two bytes are too few for the four-byte leading number, so reading throws.
    EXPECT_THROW(readBlob(QByteArray::fromHex("0200"), [](Archive&) {}), ArchiveException);
}

}  // namespace
