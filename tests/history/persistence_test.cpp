/*
 * Saves and loads the control through property bags, streams and property-bag files, then checks
 * the bytes written, the round trips, and how the stored _Version selects which entries are read
 * and how older formats are converted. A version is a 32-bit value with the major number in the
 * high half and the minor in the low half, so 1.12 is 0x0001000C. Strips and attribute records
 * travel as blobs written by an Archive, each holding a count followed by its objects. A failed
 * load must still leave a control that can be saved.
 */
#include <QBuffer>
#include <QTemporaryDir>

#include "hisctrltest.h"
#include "platform/framework/blob.h"
#include "platform/framework/controlpersistence.h"
#include "platform/framework/propertybagfile.h"

namespace {

constexpr std::int32_t kV1_12 = 0x0001000C;
// version(5) gives 0x00010005, that is 1.5.
constexpr std::int32_t version(int minor) { return 0x00010000 | minor; }

// An attribute record with the fixed property id -3002 and its name as its label; the caller owns
// it.
std::unique_ptr<CAttributes> record(const char* name, std::int16_t strip, OLE_COLOR color = 0)
{
    auto a = std::make_unique<CAttributes>();
    a->datapointName = name;
    a->propId = -3002;
    a->label = name;
    a->color = color;
    a->stripIndex = strip;
    return a;
}

template <class T>
Variant listBlob(const std::vector<T*>& items)
{
    // The blob holds a 32-bit count followed by each object as the archive writes it.
    return blobVariant(makeBlob([&](Archive& ar) {
        ar.writeCount(static_cast<std::uint32_t>(items.size()));
        for (const auto* item : items) ar.writeObject(item);
    }));
}

// Raw bytes for blobs that no writer here produces, such as old schemas and corrupt data.
Variant hexBlob(const char* hex) { return blobVariant(QByteArray::fromHex(hex)); }

class PersistenceTest : public HisCtrlTest {
protected:
    PropertyBag saved(CTaroxHisCtrl& c)
    {
        PropertyBag bag;
        saveToPropertyBag(c, bag);
        return bag;
    }
    QByteArray streamOf(CTaroxHisCtrl& c)
    {
        QByteArray bytes;
        QBuffer stream(&bytes);
        stream.open(QIODevice::WriteOnly);
        saveToStream(c, stream);
        return bytes;
    }
    // Gives empty bytes when the bag lacks the entry, so a missing entry compares unequal instead
    // of being dereferenced.
    static QByteArray blobOf(const PropertyBag& bag, const char* name)
    {
        const Variant* v = bag.read(name);
        return v ? blobBytes(*v) : QByteArray();
    }
    // A fresh control as a host makes one, loaded from bag.
    ComPtr<CTaroxHisCtrl> loaded(const PropertyBag& bag)
    {
        auto c = makeComObject<CTaroxHisCtrl>();
        // The new control reads the fixture's clock, so its time ranges come out the same as on
        // ctrl.
        c->setClock([this] { return clock; });
        loadFromPropertyBag(*c, bag);
        return c;
    }
    // A control with something in every persisted property.
    void configure()
    {
        put(u"TimeSpan", std::int32_t{2});
        put(u"TimeSpanUnit", std::int16_t{0});
        put(u"Legend", false);
        put(u"ShowXGrid", true);
        put(u"ShowYGrid", true);
        put(u"StripCount", std::int32_t{3});
        put(u"DisplayAsTable", true);
        put(u"AutoScale", false);
        put(u"ScaleMin", -5.5);
        put(u"ScaleMax", 12.25);
        // Strip indices in the automation interface start at 1: index 2 is m_strips[1] and index 3
        // is m_strips[2].
        put(u"StripLabel", Variant(u"Druck \u00fcber"), {std::int16_t{2}});
        put(u"StripIsDigital", true, {std::int16_t{3}});
        put(u"StripHeight", std::int16_t{40}, {std::int16_t{3}});
        // Texts that have no automation property are set on the strips directly, one of them 300
        // characters long.
        ctrl->m_strips[2]->lowText = "Zu";
        ctrl->m_strips[2]->highText = "Auf";
        ctrl->m_strips[1]->extraText = std::string(300, 'x');
        // The records are appended directly; the second lies outside its strip and has its own
        // line type and width.
        ctrl->m_attributes.push_back(record("TI101", 0, 0x000000FF));
        ctrl->m_attributes.push_back(record("PI202", 2, 0x00008000));
        ctrl->m_attributes.back()->inStrip = false;
        ctrl->m_attributes.back()->lineType = 3;
        ctrl->m_attributes.back()->lineWidth = 2;
        put(u"BackColor", std::int32_t{0x00102030});
        FontDescription font;
        font.name = "DejaVu Sans";
        font.size = 10.5;
        font.bold = true;
        ctrl->setFont(font);
    }
};

TEST_F(PersistenceTest, DefaultControlWritesOneStripBlobOf31Bytes)
{
    const PropertyBag bag = saved(*ctrl);
    EXPECT_EQ(bag.read("_Version")->lVal(), kV1_12);
    EXPECT_EQ(bag.read("Strips")->lVal(), 1);
    EXPECT_EQ(blobOf(bag, "StripData").toHex(' '),
              QByteArray("1f 00 00 00 01 00 ff ff 08 00 06 00 43 53 74 72 69 70 01 00 00 "
                         "00 00 00 00 01 00 00 00 00 00 00 00 00 00"));
    EXPECT_EQ(blobOf(bag, "HistoryDPProperties").toHex(' '), QByteArray("02 00 00 00 00 00"));

    // The stream holds "Strips" twice and the strip blob once, then the attribute blob.
    const QByteArray stream = streamOf(*ctrl);
    EXPECT_TRUE(stream.startsWith(QByteArray::fromHex("0c000100ffffff00")));
    EXPECT_TRUE(stream.endsWith(QByteArray::fromHex("0100" "0100") + blobOf(bag, "StripData") +
                                blobOf(bag, "HistoryDPProperties")));
}

TEST_F(PersistenceTest, AttributeRecordAndSecondStripLayout)
{
    ctrl->m_attributes.push_back(record("TI101", 0, 0x000000FF));
    ctrl->m_attributes.back()->label = "Temp";
    put(u"StripCount", std::int32_t{2});
    const PropertyBag bag = saved(*ctrl);
    // mid(4) skips the blob's leading four-byte size field.
    EXPECT_EQ(blobOf(bag, "HistoryDPProperties").mid(4).toHex(' '),
              QByteArray("01 00 ff ff 04 00 0b 00 43 41 74 74 72 69 62 75 74 65 73 05 54 49 31 30 31 46 f4 "
                         "04 54 65 6d 70 ff 00 00 00 00 00 00 00 01 00 00 00 00 00 00"));
    const QByteArray strips = blobOf(bag, "StripData");
    // Right after the size field comes the strip count, 2.
    EXPECT_EQ(strips.mid(4, 2), QByteArray::fromHex("0200"));
    // The second strip follows the 29 bytes of the first as class index 1, without a new tag.
    EXPECT_EQ(strips.mid(4 + 2 + 29, 2), QByteArray::fromHex("0180"));
    // The size field, the count, the first strip's 29 bytes, the second strip's class index and
    // its 17 bytes.
    EXPECT_EQ(strips.size(), 4 + 2 + 29 + 2 + 17);

    // With two strips a stream carries the strip blob twice.
    EXPECT_EQ(streamOf(*ctrl).count(strips), 2);
}

TEST_F(PersistenceTest, ControlWithoutStripsSavesOneDefaultStrip)
{
    // A strip count of 0 is raised to 1: the saved blob has the 35 bytes of one default strip, and
    // the control itself reports one strip.
    put(u"StripCount", std::int32_t{0});
    EXPECT_EQ(blobOf(saved(*ctrl), "StripData").size(), 35);
    EXPECT_EQ(ctrl->GetStripCount(), 1);
}

TEST_F(PersistenceTest, RoundTripsThroughStreamBagAndFile)
{
    configure();
    const PropertyBag original = saved(*ctrl);
    // Both saved forms are taken from the same configured control before anything is loaded.
    const QByteArray stream = streamOf(*ctrl);

    auto fromStream = makeComObject<CTaroxHisCtrl>();
    QByteArray bytes = stream;
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    loadFromStream(*fromStream, in);
    // Reloaded from the stream, a control writes the very same bytes again.
    EXPECT_EQ(streamOf(*fromStream), stream);

    QTemporaryDir dir;
    const QString file = dir.filePath("ctrl.json");
    savePropertyBagFile(*ctrl, file);
    auto fromFile = makeComObject<CTaroxHisCtrl>();
    loadPropertyBagFile(*fromFile, file);
    // The file path is compared through the text form of the saved bags.
    EXPECT_EQ(propertyBagToText(saved(*fromFile)), propertyBagToText(original));

    for (CTaroxHisCtrl* c : {fromStream.get(), fromFile.get()}) {
        // Loading leaves a control unmodified.
        EXPECT_FALSE(c->isModified());
        EXPECT_EQ(c->m_timeSpan, 2);
        EXPECT_EQ(c->m_timeSpanUnit, 0);
        EXPECT_FALSE(c->m_legend);
        EXPECT_TRUE(c->m_showXGrid && c->m_showYGrid && c->m_displayAsTable);
        ASSERT_EQ(c->m_strips.size(), 3u);
        EXPECT_FALSE(c->m_strips[0]->autoScale);
        EXPECT_EQ(c->m_strips[0]->minValue, -5.5);
        // The UTF-8 bytes of the label written through the automation property.
        EXPECT_EQ(c->m_strips[1]->label, "Druck \xc3\xbc" "ber");
        EXPECT_EQ(c->m_strips[1]->extraText, std::string(300, 'x'));
        EXPECT_TRUE(c->m_strips[2]->isDigital);
        EXPECT_FALSE(c->m_strips[2]->autoHeight);
        EXPECT_EQ(c->m_strips[2]->heightMm, 40);
        EXPECT_EQ(c->m_strips[2]->highText, "Auf");
        ASSERT_EQ(c->m_attributes.size(), 2u);
        EXPECT_EQ(c->m_attributes[1]->datapointName, "PI202");
        EXPECT_FALSE(c->m_attributes[1]->inStrip);
        EXPECT_EQ(c->m_attributes[1]->stripIndex, 2);
        EXPECT_EQ(c->m_attributes[1]->lineWidth, 2);
        EXPECT_EQ(c->backColor(), 0x00102030u);
        EXPECT_EQ(c->font().name, "DejaVu Sans");
        EXPECT_EQ(c->font().size, 10.5);
        EXPECT_TRUE(c->font().bold);
        EXPECT_EQ(c->m_timeRange.value, 2.0);  // the time range follows the loaded span
    }
}

TEST_F(PersistenceTest, VersionDecidesWhichPlainPropertiesAreRead)
{
    const struct {
        int minor;
        // Each case gives the version in which DisplayAsTable and the grid flags are first read:
        // 1.4 reads neither, 1.5 reads the table flag and 1.8 the grids, while every version reads
        // TimeSpan.
        bool table;
        bool grids;
    } cases[] = {{4, false, false}, {5, true, false}, {7, true, false}, {8, true, true}, {12, true, true}};
    for (const auto& c : cases) {
        PropertyBag bag;
        bag.write("_Version", version(c.minor));
        bag.write("TimeSpan", std::int32_t{3});
        bag.write("DisplayAsTable", true);
        bag.write("ShowXGrid", true);
        bag.write("ShowYGrid", true);
        const auto l = loaded(bag);
        EXPECT_EQ(l->m_timeSpan, 3) << c.minor;
        EXPECT_EQ(l->m_displayAsTable, c.table) << c.minor;
        EXPECT_EQ(l->m_showXGrid, c.grids) << c.minor;
        EXPECT_EQ(l->m_showYGrid, c.grids) << c.minor;
    }
}

TEST_F(PersistenceTest, VersionsOutsideTheRangeReadNoControlProperty)
{
    // Below 1.4, above 1.12, another major version, and 0 all lie outside the range that is read.
    for (std::int32_t v : {version(3), version(13), 0x0002000C, 0}) {
        PropertyBag bag;
        bag.write("_Version", v);
        bag.write("BackColor", std::int32_t{0x000000FF});
        bag.write("TimeSpan", std::int32_t{5});
        bag.write("Legend", false);
        bag.write("HistoryDPProperties", listBlob<CAttributes>({record("A", 0).get()}));
        const auto l = loaded(bag);
        EXPECT_EQ(l->backColor(), 0x000000FFu) << v;  // the framework's part is read
        EXPECT_EQ(l->m_timeSpan, 1) << v;
        EXPECT_TRUE(l->m_legend) << v;
        EXPECT_TRUE(l->m_attributes.empty()) << v;
        EXPECT_EQ(l->m_strips.size(), 1u) << v;
        EXPECT_NEAR(l->m_timeRange.value, 1.0 / 24, 1e-12) << v;  // from the defaults
    }
}

TEST_F(PersistenceTest, ANewerVersionsEntriesSurviveARoundTripUntilChangedHere)
{
    // Starts from what this control saves, then marks the bag as a newer version with a changed
    // TimeSpan and an entry this version does not know.
    PropertyBag bag = saved(*ctrl);
    bag.write("_Version", version(13));
    bag.write("TimeSpan", std::int32_t{5});
    bag.write("CurveSmoothing", Variant::fromAnsi("spline"));
    loadFromPropertyBag(*ctrl, bag);
    const PropertyBag again = saved(*ctrl);
    ASSERT_TRUE(again.read("_Version") && again.read("TimeSpan") && again.read("CurveSmoothing"));
    EXPECT_EQ(again.read("_Version")->lVal(), version(13)) << "the newer version finds its own format";
    EXPECT_EQ(again.read("TimeSpan")->lVal(), 5) << "not read from a newer format, nor overwritten";
    EXPECT_EQ(toAnsi(again.read("CurveSmoothing")->bstrVal()), "spline");

    // Once TimeSpan is written here, the saved value is the new one.
    put(u"TimeSpan", std::int32_t{7});
    EXPECT_EQ(saved(*ctrl).read("TimeSpan")->lVal(), 7) << "a value changed here is saved";

    // Reloading the same bag as 1.12 reads TimeSpan and still carries the unknown entry along.
    bag.write("_Version", version(12));
    loadFromPropertyBag(*ctrl, bag);
    const PropertyBag own = saved(*ctrl);
    EXPECT_EQ(own.read("_Version")->lVal(), version(12));
    EXPECT_EQ(toAnsi(own.read("CurveSmoothing")->bstrVal()), "spline") << "unknown to this version";
    // InitNew drops whatever the earlier load carried.
    ctrl->InitNew();
    EXPECT_FALSE(saved(*ctrl).read("CurveSmoothing")) << "a new control holds nothing of the file before";
}

TEST_F(PersistenceTest, Version1_4ReadsTheMapFormAndColoursTheRecords)
{
    // Both records get property id 7, to show that loading replaces it.
    auto a = record("TI101", 0), b = record("FI300", 0);
    a->propId = b->propId = 7;
    PropertyBag bag;
    bag.write("_Version", version(4));
    // The 1.4 map form puts a key string before each record.
    bag.write("HistoryDPProperties", blobVariant(makeBlob([&](Archive& ar) {
                  ar.writeCount(2);
                  ar.writeString("zzz");
                  ar.writeObject(a.get());
                  ar.writeString("aaa");
                  ar.writeObject(b.get());
              })));
    const auto l = loaded(bag);
    ASSERT_EQ(l->m_attributes.size(), 2u);
    // Records keep the order in which they were written, not the order of their keys, and get
    // -3002 as property id and colours from the start of the default sequence.
    EXPECT_EQ(l->m_attributes[0]->datapointName, "TI101");
    EXPECT_EQ(l->m_attributes[0]->propId, -3002);
    EXPECT_EQ(l->m_attributes[0]->color, 0x000000FFu);
    EXPECT_EQ(l->m_attributes[1]->propId, -3002);
    EXPECT_EQ(l->m_attributes[1]->color, 0x00008000u);
}

TEST_F(PersistenceTest, ColoursAreAssignedOnlyWhenNoRecordHasOne)
{
    // A lone record of colour 0 keeps it; three uncoloured records get the first three colours of
    // the sequence; a single coloured record keeps the uncoloured one at 0.
    const struct {
        std::vector<OLE_COLOR> stored;
        std::vector<OLE_COLOR> expected;
    } cases[] = {
        {{0}, {0}},
        {{0, 0, 0}, {0x000000FF, 0x00008000, 0x00FF0000}},
        {{0, 0x00123456}, {0, 0x00123456}},
    };
    for (const auto& c : cases) {
        std::vector<std::unique_ptr<CAttributes>> records;
        std::vector<CAttributes*> list;
        for (OLE_COLOR colour : c.stored) {
            records.push_back(record("X", 0, colour));
            list.push_back(records.back().get());
        }
        PropertyBag bag;
        bag.write("_Version", kV1_12);
        bag.write("HistoryDPProperties", listBlob(list));
        const auto l = loaded(bag);
        std::vector<OLE_COLOR> colours;
        for (const auto& a : l->m_attributes) colours.push_back(a->color);
        EXPECT_EQ(colours, c.expected);
    }
}

// Before 1.6 there is no strip blob: the count follows the records' highest strip index, here 2,
// giving three strips. Only strip 0 takes AutoScale and ScaleMax; the other strips keep their
// defaults.
TEST_F(PersistenceTest, Version1_5MakesTheStripsTheRecordsName)
{
    PropertyBag bag;
    bag.write("_Version", version(5));
    bag.write("AutoScale", false);
    bag.write("ScaleMax", 50.0);
    bag.write("HistoryDPProperties", listBlob<CAttributes>({record("A", 0).get(), record("B", 2).get()}));
    const auto l = loaded(bag);
    ASSERT_EQ(l->m_strips.size(), 3u);
    EXPECT_FALSE(l->m_strips[0]->autoScale);
    EXPECT_EQ(l->m_strips[0]->maxValue, 50.0);
    for (int i : {1, 2}) {
        EXPECT_TRUE(l->m_strips[i]->autoScale);
        EXPECT_EQ(l->m_strips[i]->maxValue, 100.0);
    }
    EXPECT_EQ(l->m_attributes[1]->stripIndex, 2);
}

TEST_F(PersistenceTest, StripBlobIsAppliedFrom1_7AndClampsTheRecords)
{
    CStrip s1, s2, s3;
    s2.label = "second";
    s3.label = "third";
    const struct {
        int minor;
        std::size_t strips;
        std::int16_t stripOfRecord;
    } cases[] = {{6, 1, 0}, {7, 3, 2}, {10, 3, 2}, {12, 3, 2}};
    // Strips and StripData are applied from 1.7; at 1.6 the single strip comes from the scale
    // entries. The record's strip 5 is clamped to the last strip, 0 with one strip and 2 with
    // three.
    for (const auto& c : cases) {
        PropertyBag bag;
        bag.write("_Version", version(c.minor));
        bag.write("AutoScale", false);
        bag.write("ScaleMin", 1.0);
        bag.write("ScaleMax", 2.0);
        bag.write("Strips", std::int32_t{3});
        bag.write("StripData", listBlob<CStrip>({&s1, &s2, &s3}));
        bag.write("HistoryDPProperties", listBlob<CAttributes>({record("A", 5).get()}));
        const auto l = loaded(bag);
        ASSERT_EQ(l->m_strips.size(), c.strips) << c.minor;
        EXPECT_EQ(l->m_attributes[0]->stripIndex, c.stripOfRecord) << c.minor;
        if (c.strips == 1) {
            // 1.6: the blob is read, but the strip comes from AutoScale, ScaleMin and ScaleMax.
            EXPECT_FALSE(l->m_strips[0]->autoScale);
            EXPECT_EQ(l->m_strips[0]->minValue, 1.0);
            EXPECT_EQ(l->m_strips[0]->maxValue, 2.0);
        } else {
            EXPECT_EQ(l->m_strips[2]->label, "third") << c.minor;
        }
    }
}

TEST_F(PersistenceTest, SingleStripBlobIsReadFrom1_11)
{
    CStrip only;
    only.label = "only";
    // With a count of 1, the blob's strip is applied only from 1.11; 1.10 keeps a default strip
    // with an empty label.
    for (int minor : {10, 11}) {
        PropertyBag bag;
        bag.write("_Version", version(minor));
        bag.write("Strips", std::int32_t{1});
        bag.write("StripData", listBlob<CStrip>({&only}));
        EXPECT_EQ(loaded(bag)->m_strips[0]->label, minor >= 11 ? "only" : "") << minor;
    }
}

TEST_F(PersistenceTest, OlderSchemasKeepDefaultsForFieldsTheyLack)
{
    // A strip of schema 3 (limits only) and one of schema 5 (extra text and label).
    PropertyBag bag;
    bag.write("_Version", kV1_12);
    bag.write("Strips", std::int32_t{2});
    bag.write("StripData", hexBlob("00000000" "0200" "ffff03000600" "43537472697000" "0000000000000040" "0000000000001440"
                                   "ffff05000600" "43537472697001" "0161" "0162"));
    // An attribute record of schema 1 (no property id, strip or width).
    bag.write("HistoryDPProperties", hexBlob("00000000" "0100" "ffff01000b00" "4341747472696275746573"
                                             "014e" "014c" "ff000000" "01000000" "01"));
    // Fields that a schema lacks keep their defaults: the first strip's autoHeight, the second
    // strip's scaling and the record's property id.
    const auto l = loaded(bag);
    ASSERT_EQ(l->m_strips.size(), 2u);
    EXPECT_FALSE(l->m_strips[0]->autoScale);
    EXPECT_EQ(l->m_strips[0]->minValue, 2.0);
    EXPECT_EQ(l->m_strips[0]->maxValue, 5.0);
    EXPECT_TRUE(l->m_strips[0]->autoHeight);
    EXPECT_TRUE(l->m_strips[1]->autoScale);
    EXPECT_EQ(l->m_strips[1]->extraText, "a");
    EXPECT_EQ(l->m_strips[1]->label, "b");
    ASSERT_EQ(l->m_attributes.size(), 1u);
    EXPECT_EQ(l->m_attributes[0]->datapointName, "N");
    EXPECT_EQ(l->m_attributes[0]->propId, 0);
    EXPECT_EQ(l->m_attributes[0]->lineType, 1);
}

TEST_F(PersistenceTest, BadInputEndsTheLoadAndLeavesAConsistentControl)
{
    const struct {
        const char* name;
        const char* property;
        Variant value;
    } cases[] = {
        {"blob shorter than its size field", "StripData", hexBlob("0100")},
        {"truncated strip", "StripData", hexBlob("1f000000" "0100" "ffff08000600" "435374726970" "01000000")},
        {"unregistered class", "StripData", hexBlob("00000000" "0100" "ffff08000400" "43466f6f")},
        {"attributes among strips", "StripData",
         hexBlob("00000000" "0100" "ffff04000b00" "43417474726962757465730000")},
        {"strip schema 9", "StripData", hexBlob("00000000" "0100" "ffff09000600" "435374726970" "01")},
        {"strip schema 2", "StripData", hexBlob("00000000" "0100" "ffff02000600" "435374726970" "01")},
        {"null strip", "StripData", hexBlob("00000000" "0100" "0000")},
        {"absurd count", "HistoryDPProperties", hexBlob("00000000" "ffffffffffff")},
        {"absurd string length", "HistoryDPProperties",
         hexBlob("00000000" "0100" "ffff04000b00" "434174747269627574657300" "ffffffffffffff")},
        {"text for a number", "TimeSpan", Variant(u"one hour")},
        {"blob for a boolean", "Legend", hexBlob("00")},
        {"number for a blob", "HistoryDPProperties", Variant(std::int32_t{1})},
        {"strip count out of range", "Strips", Variant(std::int32_t{-1})},
    };
    // Each case starts from a valid bag of two strips and one record and spoils a single entry in
    // it.
    for (const auto& c : cases) {
        PropertyBag bag;
        bag.write("_Version", kV1_12);
        bag.write("Strips", std::int32_t{2});
        bag.write("StripData", listBlob<CStrip>({std::make_unique<CStrip>().get(), std::make_unique<CStrip>().get()}));
        bag.write("HistoryDPProperties", listBlob<CAttributes>({record("A", 0).get()}));
        bag.write(c.property, c.value);
        auto l = makeComObject<CTaroxHisCtrl>();
        l->setClock([this] { return clock; });
        // Every failure surfaces as an ArchiveException, including a wrong variant type and a
        // strip count of -1.
        EXPECT_THROW(loadFromPropertyBag(*l, bag), ArchiveException) << c.name;
        // Whatever was read before the failure, the control keeps at least one strip, at most the
        // one record and the default one-hour range, and it can still be saved.
        EXPECT_GE(l->m_strips.size(), 1u) << c.name;
        EXPECT_LE(l->m_attributes.size(), 1u) << c.name;
        EXPECT_NEAR(l->m_timeRange.value, 1.0 / 24, 1e-12) << c.name;
        EXPECT_NO_THROW(saved(*l)) << c.name;
    }
}

TEST_F(PersistenceTest, EveryTruncationOfAStreamIsAnEndOfData)
{
    configure();
    const QByteArray stream = streamOf(*ctrl);
    // Covers every prefix, from the empty one to one byte short of the whole stream.
    for (qsizetype n = 0; n < stream.size(); ++n) {
        QByteArray part = stream.left(n);
        QBuffer in(&part);
        in.open(QIODevice::ReadOnly);
        auto l = makeComObject<CTaroxHisCtrl>();
        l->setClock([this] { return clock; });
        try {
            loadFromStream(*l, in);
            ADD_FAILURE() << "no error at " << n;
        } catch (const ArchiveException& e) {
            // Running out of bytes at any point is reported as endOfFile.
            EXPECT_EQ(e.cause(), ArchiveException::endOfFile) << n;
        }
        EXPECT_GE(l->m_strips.size(), 1u) << n;
        EXPECT_NO_THROW(streamOf(*l)) << n;
    }
}

}  // namespace

namespace {

TEST_F(PersistenceTest, LineWidthOutOfTheInterfacesRangeIsClampedOnLoad)
{
    const struct {
        std::int32_t stored;
        std::int32_t loaded;
    } cases[] = {{3, 3}, {-7, 0}, {INT16_MAX, INT16_MAX}, {INT16_MAX + 1, INT16_MAX}, {INT32_MAX, INT16_MAX}};
    for (const auto& c : cases) {
        auto a = record("A", 0);
        a->lineWidth = c.stored;
        PropertyBag bag;
        bag.write("_Version", kV1_12);
        bag.write("HistoryDPProperties", listBlob<CAttributes>({a.get()}));
        const auto l = loaded(bag);
        ASSERT_EQ(l->m_attributes.size(), 1u) << c.stored;
        EXPECT_EQ(l->m_attributes[0]->lineWidth, c.loaded) << c.stored;
    }
}

TEST_F(PersistenceTest, FontNameLongerThanTheFontsAllowIsRefusedAndChangesNothing)
{
    PropertyBag bag;
    bag.write("_Version", kV1_12);
    // 32 characters is one more than allowed.
    bag.write("FontName", std::u16string(32, u'x'));
    bag.write("Legend", false);
    auto c = makeComObject<CTaroxHisCtrl>();
    try {
        loadFromPropertyBag(*c, bag);
        ADD_FAILURE() << "loaded";
    } catch (const AutomationException& e) {
        EXPECT_EQ(e.code(), E_INVALIDARG);
        EXPECT_EQ(e.description(), "a font name has at most 31 characters");
    }
    // The font keeps a new control's default name, and Legend is not applied either, so it stays
    // true.
    EXPECT_EQ(c->font().name, makeComObject<CTaroxHisCtrl>()->font().name);
    EXPECT_TRUE(c->m_legend);
    bag.write("FontName", std::u16string(31, u'x'));
    // A name of exactly 31 characters loads.
    EXPECT_EQ(loaded(bag)->font().name, std::string(31, 'x'));
}

}  // namespace
