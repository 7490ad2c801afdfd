// Saving and loading the alarm list's configuration: both media, the entries
// of older format versions, and loading into a control whose window exists.

#include <QBuffer>
#include <QPointer>
#include <QTemporaryDir>

#include "alarmlisttest.h"
#include "platform/automation/variantchange.h"
#include "platform/framework/controlpersistence.h"
#include "platform/framework/propertybagfile.h"

namespace {

// Builds a "_Version" value with major 1 in the high 16 bits and the minor number in the low 16.
// For example, version(12) is 0x0001000C, which the tests treat as version 1.12.
constexpr std::int32_t version(int minor) { return 0x00010000 | minor; }

// persisted() reads any control through its own automation interface, and fresh() gives a control
// with constructed values. Comparing the two shows what a save and load carried across.
class AlarmListPersistenceTest : public AlarmListTest {
protected:
    // Something other than the constructed value in every persisted property.
    void configure()
    {
        put(u"AlarmGroup", Variant(u"Kessel Süd"));
        put(u"TimeFormat", Variant(u"dd.mm. hh:nn"));
        // Each indexed property gets a value derived from its type 0 to 3, so an entry written
        // under the wrong index would show. For example, type 2 gives TextColor 0x102032,
        // EventFormat "E\t2" and Symbol 3.
        for (std::int16_t type = 0; type < 4; ++type) {
            put(u"TextColor", Variant(std::int32_t{0x102030 + type}), {Variant(type)});
            put(u"EventFormat", Variant(u"E\t" + std::u16string(1, u'0' + type)), {Variant(type)});
            put(u"TextFormat", Variant(u"$(Datapoint.Name)/" + std::u16string(1, u'0' + type)), {Variant(type)});
            put(u"Symbol", Variant(std::int16_t(type + 1)), {Variant(type)});
        }
        put(u"AlarmStateFilter", Variant(std::int16_t{2}));
        put(u"MaximumAge", Variant::fromDate(3.5));
        put(u"SortColumn", Variant(std::int16_t{2}));
        put(u"SortAscending", Variant(true));
        put(u"ToolBarVisible", Variant(false));
        put(u"BackColor", Variant(std::int32_t{0x00C0FFEE}));
        // Set here so the loads below can show that it comes back empty.
        put(u"UserFilter", Variant(u"not persisted"));
    }
    // Every persisted property as the automation interface gives it, in text.
    std::vector<std::string> persisted(CTaroxAlarmListCtrl& c)
    {
        DispatchCalls other;
        // A separate driver over the IDispatch of the control passed in, so the same reading works
        // for ctrl and for any fresh control.
        other.driver = DispatchDriver(ComPtr<IDispatch>(static_cast<IDispatch*>(&c)));
        std::vector<std::string> values;
        // A value that cannot be changed to a BSTR becomes "?" instead of failing the read, so a
        // comparison still shows which entry differs.
        const auto text = [](const Variant& v) {
            Variant s;
            return SUCCEEDED(VariantChangeType(&s, v, 0, VT_BSTR)) ? toAnsi(s.bstrVal()) : std::string("?");
        };
        // The order is fixed: index 0 is AlarmGroup, which ABagWithOneEntryChangesOnlyThatProperty
        // relies on. The eight plain properties are followed by 4 × 4 indexed ones, 24 entries in
        // all.
        for (const char16_t* name : {u"AlarmGroup", u"TimeFormat", u"AlarmStateFilter", u"MaximumAge", u"SortColumn",
                                     u"SortAscending", u"ToolBarVisible", u"BackColor"})
            values.push_back(text(other.get(name)));
        for (std::int16_t type = 0; type < 4; ++type)
            for (const char16_t* name : {u"TextColor", u"EventFormat", u"TextFormat", u"Symbol"})
                values.push_back(text(other.get(name, {Variant(type)})));
        return values;
    }
    static ComPtr<CTaroxAlarmListCtrl> fresh() { return makeComObject<CTaroxAlarmListCtrl>(); }
};

TEST_F(AlarmListPersistenceTest, EveryPersistedPropertySurvivesBothMedia)
{
    configure();
    const auto expected = persisted(*ctrl);
    // Without this check, a configure() that left everything constructed would make every round
    // trip below pass trivially. The assertion only needs the two vectors to differ in some entry.
    ASSERT_NE(expected, persisted(*fresh())) << "every value differs from the constructed one somewhere";

    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    // The stream is written into an in-memory QByteArray and read back from the same bytes through
    // a second buffer opened read-only.
    saveToStream(*ctrl, out);
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    auto fromStream = fresh();
    loadFromStream(*fromStream, in);
    EXPECT_EQ(persisted(*fromStream), expected);
    // UserFilter is not saved, so the loaded control keeps its constructed empty value.
    EXPECT_EQ(fromStream->GetUserFilter(), "");

    // The temporary directory and the file in it are removed when dir goes out of scope at the end
    // of the test.
    QTemporaryDir dir;
    const QString file = dir.filePath("alarmlist.props");
    savePropertyBagFile(*ctrl, file);
    auto fromFile = fresh();
    loadPropertyBagFile(*fromFile, file);
    EXPECT_EQ(persisted(*fromFile), expected);
    EXPECT_EQ(fromFile->GetUserFilter(), "");

    PropertyBag bag;
    saveToPropertyBag(*ctrl, bag);
    // Checks the bag's layout itself. It always carries version 1.12, and the event format is
    // stored under StateFormat<type> rather than EventFormat<type>.
    EXPECT_EQ(bag.read("_Version")->lVal(), version(12));
    EXPECT_EQ(toAnsi(bag.read("StateFormat2")->bstrVal()), "E\t2") << "the event format's entry name";
    EXPECT_FALSE(bag.read("UserFilter"));
    EXPECT_FALSE(bag.read("EventFormat2"));
}

TEST_F(AlarmListPersistenceTest, OlderVersionsLoadOnlyTheEntriesTheyHad)
{
    const struct {
        int minor;
        bool toolBar;
        bool symbols;
    } cases[] = {{9, false, false}, {10, true, false}, {11, true, false}, {12, true, true}};
    for (const auto& c : cases) {
        PropertyBag bag;
        bag.write("_Version", version(c.minor));
        bag.write("AlarmGroup", Variant(u"Boiler"));
        // The entry is false. A version that ignores it leaves the constructed value, which the
        // expectation below takes to be true.
        bag.write("ToolBarVisible", false);
        // Symbol entries that are ignored leave the constructed 0 that the expectation below
        // checks for.
        for (int type = 0; type < 4; ++type) bag.write("Symbol" + std::to_string(type), std::int16_t{5});
        auto l = fresh();
        loadFromPropertyBag(*l, bag);
        EXPECT_EQ(l->GetAlarmGroup(), "Boiler") << c.minor;
        EXPECT_EQ(l->GetToolBarVisible(), !c.toolBar) << c.minor;
        for (std::int16_t type = 0; type < 4; ++type) EXPECT_EQ(l->GetSymbol(type), c.symbols ? 5 : 0) << c.minor;

        // Saved again, it is version 1.12 with every entry.
        PropertyBag again;
        saveToPropertyBag(*l, again);
        EXPECT_EQ(again.read("_Version")->lVal(), version(12));
        EXPECT_TRUE(again.read("Symbol3") && again.read("ToolBarVisible")) << c.minor;
    }
}

TEST_F(AlarmListPersistenceTest, ABagWithOneEntryChangesOnlyThatProperty)
{
    const auto constructed = persisted(*fresh());
    PropertyBag bag;
    // The bag has no "_Version" entry, yet its AlarmGroup entry is still loaded, and every other
    // property keeps its constructed value.
    bag.write("AlarmGroup", Variant(u"TankFarm"));
    auto l = fresh();
    loadFromPropertyBag(*l, bag);
    auto expected = constructed;
    expected[0] = "TankFarm";
    EXPECT_EQ(persisted(*l), expected);
}

TEST_F(AlarmListPersistenceTest, LoadingWhileTheWindowExistsBuildsItAgainAndForgetsRejections)
{
    QWidget parent;
    ctrl->destroyWindow();
    // The window is made again under a local parent with a known geometry, so the test can check
    // that loading keeps both.
    ctrl->createWindow(&parent, QRect(5, 6, 300, 200));
    // The QPointer turns null when its widget is destroyed. This shows the load replaced the
    // window rather than reusing it.
    const QPointer<QWidget> before = ctrl->window();
    ctrl->m_rejectedDatapoints.insert(7);  // rejected under the group held before

    PropertyBag bag;
    bag.write("AlarmGroup", Variant(u"TankFarm"));
    loadFromPropertyBag(*ctrl, bag);
    ASSERT_TRUE(ctrl->hasWindow());
    EXPECT_TRUE(before.isNull()) << "the window held before is gone";
    EXPECT_EQ(ctrl->window()->parentWidget(), &parent);
    EXPECT_EQ(ctrl->window()->geometry(), QRect(5, 6, 300, 200));
    EXPECT_TRUE(ctrl->m_rejectedDatapoints.empty()) << "a datapoint of another group may belong to the new one";
}

}  // namespace
