/*
 * Exercises the history control CTaroxHisCtrl mostly through its automation properties, using the
 * fixture's get and put, and checks its members directly where the behaviour is internal. Most
 * tests give the control a MemoryHistory with datapoints and samples through the History property,
 * then check what reads back. Among the rules checked: indexed properties are one based, refused
 * writes change nothing, and writes equal to the current value neither mark the control modified
 * nor notify. The tests also check series numbering, how datapoints of removed strips are hidden
 * and restored, and the preconditions of Render and SaveToCsv.
 */
#include "hisctrltest.h"

#include "platform/automation/propertynotify.h"
#include "platform/registry/regkey.h"
#include "support/changerecorder.h"
#include "support/memoryhistory.h"

TEST_F(HisCtrlTest, NewControlDefaults)
{
    EXPECT_EQ(get(u"StripCount"), Variant(std::int32_t{1}));
    EXPECT_EQ(get(u"StripAutoScale", {Variant(std::int16_t{1})}), Variant(true));
    EXPECT_EQ(get(u"StripMinValue", {Variant(std::int16_t{1})}), Variant(0.0));
    EXPECT_EQ(get(u"StripMaxValue", {Variant(std::int16_t{1})}), Variant(100.0));
    EXPECT_EQ(get(u"StripHeight", {Variant(std::int16_t{1})}), Variant(std::int16_t{-1}));
    EXPECT_EQ(get(u"DatapointCount"), Variant(std::int32_t{0}));
    EXPECT_EQ(get(u"TimeSpan"), Variant(std::int32_t{1}));
    EXPECT_EQ(get(u"TimeSpanUnit"), Variant(std::int16_t{1}));
    EXPECT_EQ(get(u"Legend"), Variant(true));
    EXPECT_EQ(get(u"ShowXGrid"), Variant(false));
    EXPECT_EQ(get(u"ShowYGrid"), Variant(false));
    EXPECT_EQ(get(u"Online"), Variant(true));
    EXPECT_EQ(get(u"BackColor"), Variant(std::int32_t{0x00FFFFFF}));
    EXPECT_EQ(get(u"ShowToolbar"), Variant(true));
    EXPECT_EQ(get(u"History").pdispVal(), nullptr);
    // With no registry setting the update interval is 10.
    EXPECT_EQ(ctrl->m_updateInterval, 10);
    EXPECT_FALSE(ctrl->isModified());
}

// Only a value of exactly four bytes is taken, whatever its registry type. An eight-byte QWORD or
// a string leaves the default of 10.
TEST(HisCtrlSettings, UpdateIntervalIsAnyFourByteValue)
{
    struct Case {
        RegType type;
        std::vector<std::uint8_t> data;
        std::int32_t expected;
    } cases[] = {
        {REG_DWORD, {30, 0, 0, 0}, 30},
        {REG_BINARY, {5, 0, 0, 0}, 5},
        {REG_QWORD, {5, 0, 0, 0, 0, 0, 0, 0}, 10},
        {REG_SZ, {'5', 0}, 10},
    };
    for (const auto& c : cases) {
        // A fresh registry per case keeps one case's value from reaching the next control.
        FreshRegistry registry;
        RegKey key;
        ASSERT_EQ(key.create(RegRoot::CurrentUser, "Software\\Brantel\\Tarox\\Tarox\\Settings"), ERROR_SUCCESS);
        ASSERT_EQ(key.setValue("HistoryUpdateInterval", c.type, c.data), ERROR_SUCCESS);
        // The setting is read when the control is constructed, so each case needs a new control.
        EXPECT_EQ(makeComObject<CTaroxHisCtrl>()->m_updateInterval, c.expected) << c.type;
    }
}

TEST_F(HisCtrlTest, StripPropertiesAndTheirRules)
{
    const Variant one(std::int16_t{1});
    // -5 reads back as -1, the automatic height. 0 is an explicit height and switches autoHeight
    // off.
    put(u"StripHeight", Variant(std::int16_t{-5}), {one});
    EXPECT_EQ(get(u"StripHeight", {one}), Variant(std::int16_t{-1}));
    put(u"StripHeight", Variant(std::int16_t{0}), {one});
    EXPECT_EQ(get(u"StripHeight", {one}), Variant(std::int16_t{0}));
    EXPECT_FALSE(ctrl->m_strips[0]->autoHeight);

    // A digital strip turns auto-scaling off and forces the range 0 to 1.
    put(u"StripIsDigital", Variant(true), {one});
    EXPECT_EQ(get(u"StripAutoScale", {one}), Variant(false));
    EXPECT_EQ(get(u"StripMinValue", {one}), Variant(0.0));
    EXPECT_EQ(get(u"StripMaxValue", {one}), Variant(1.0));
    put(u"StripIsDigital", Variant(false), {one});
    EXPECT_EQ(get(u"StripMaxValue", {one}), Variant(1.0)) << "clearing keeps the digital range";

    put(u"StripCount", Variant(std::int32_t{3}));
    put(u"StripLabel", Variant(u"Druck"), {Variant(std::int16_t{3})});
    EXPECT_EQ(get(u"StripLabel", {Variant(std::int16_t{3})}), Variant(u"Druck"));
    // With three strips, index 4 is past the end and index 0 is below the one-based start; both
    // give DISP_E_BADINDEX.
    EXPECT_EQ(errorOf([&] { get(u"StripLabel", {Variant(std::int16_t{4})}); }), DISP_E_BADINDEX);
    EXPECT_EQ(errorOf([&] { put(u"StripMinValue", Variant(1.0), {Variant(std::int16_t{0})}); }), DISP_E_BADINDEX);
    // Negative counts and more strips than a screen shows are refused and change nothing.
    for (const std::int32_t refused : {-1, 101, 1000000})
        EXPECT_EQ(errorOf([&] { put(u"StripCount", Variant(refused)); }), E_INVALIDARG) << refused;
    // The refused counts left the three strips in place. 100 is the largest count accepted.
    EXPECT_EQ(ctrl->m_strips.size(), 3u);
    put(u"StripCount", Variant(std::int32_t{100}));
    EXPECT_EQ(ctrl->m_strips.size(), 100u);
    put(u"StripCount", Variant(std::int32_t{3}));

    // With no strips, the strip-independent AutoScale, ScaleMin and ScaleMax read defaults and
    // ignore writes.
    put(u"StripCount", Variant(std::int32_t{0}));
    EXPECT_EQ(get(u"AutoScale"), Variant(true));
    EXPECT_EQ(get(u"ScaleMin"), Variant(0.0));
    EXPECT_EQ(get(u"ScaleMax"), Variant(100.0));
    put(u"ScaleMax", Variant(5.0));
    EXPECT_EQ(get(u"ScaleMax"), Variant(100.0)) << "without strips writing does nothing";
}

TEST_F(HisCtrlTest, NegativeTimeRangeIsRefusedAndChangesNothing)
{
    const Variant before = get(u"TimeRange");
    // The refused write must leave the previous value readable unchanged.
    EXPECT_EQ(errorOf([&] { put(u"TimeRange", Variant(-1.0)); }), E_INVALIDARG);
    EXPECT_EQ(get(u"TimeRange"), before);
    put(u"TimeRange", Variant(0.5));
    EXPECT_EQ(get(u"TimeRange"), Variant(0.5));
}

TEST_F(HisCtrlTest, WritesMarkModifiedAndNotifyButTheCurrentValueDoesNothing)
{
    auto history = makeComObject<MemoryHistory>();
    history->addDatapoint(1, u"TI101", u"Kesseltemperatur");
    put(u"History", Variant(static_cast<IDispatch*>(history.get())));
    ctrl->setModifiedFlag(false);

    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(ctrl->FindConnectionPoint(IPropertyNotifySink::iid, point.put()), S_OK);
    auto recorder = makeComObject<ChangeRecorder>();
    std::uint32_t cookie = 0;
    ASSERT_EQ(point->Advise(recorder.get(), &cookie), S_OK);

    // A rebuild would reset the plot's range from the strip.
    ctrl->m_displays[0]->setValueRange(1.0, 2.0);
    const Variant one(std::int16_t{1});
    // Each of these writes repeats the value already held: the default maximum 100, an empty
    // label, strip 1, colour 0, the datapoint's own text and the visible toolbar.
    put(u"StripMaxValue", Variant(100.0), {one});
    put(u"StripLabel", Variant(u""), {one});
    put(u"DatapointStrip", Variant(std::int32_t{1}), {one});
    put(u"DatapointColor", Variant(std::int32_t{0}), {one});
    put(u"DatapointLabel", Variant(u"Kesseltemperatur"), {one});
    put(u"ShowToolbar", Variant(true));
    EXPECT_FALSE(ctrl->isModified());
    EXPECT_TRUE(recorder->changes.empty());
    EXPECT_EQ(ctrl->m_displays[0]->valueRange().high, 2.0) << "no rebuild";

    // Only this real change marks the control modified and sends exactly one notification, for
    // DISPID 19. The rebuilt range tops at 52.5, which is 50 plus 2.5 of room.
    put(u"StripMaxValue", Variant(50.0), {one});
    EXPECT_TRUE(ctrl->isModified());
    EXPECT_EQ(recorder->changes, std::vector<DISPID>{19});
    EXPECT_EQ(ctrl->m_displays[0]->valueRange().high, 52.5) << "rebuilt: 50 and the auto-scaled room above it";
    point->Unadvise(cookie);
}

TEST_F(HisCtrlTest, DatapointPropertiesAndIndexes)
{
    auto history = makeComObject<MemoryHistory>();
    // The last argument is the property id. -3002 reads as ActualValue and -3004 as AlarmLoLimit,
    // while the positive id 17 reads as "#17".
    history->addDatapoint(1, u"TI101", u"Kesseltemperatur", -3002);
    history->addDatapoint(2, u"PI201", u"", -3004);
    history->addDatapoint(3, u"LI301", u"Füllstand", 17);
    put(u"History", Variant(static_cast<IDispatch*>(history.get())));

    EXPECT_EQ(get(u"DatapointCount"), Variant(std::int32_t{3}));
    EXPECT_EQ(get(u"DatapointName", {Variant(std::int16_t{2})}), Variant(u"PI201"));
    EXPECT_EQ(get(u"DatapointProperty", {Variant(std::int16_t{1})}), Variant(u"ActualValue"));
    EXPECT_EQ(get(u"DatapointProperty", {Variant(std::int16_t{2})}), Variant(u"AlarmLoLimit"));
    EXPECT_EQ(get(u"DatapointProperty", {Variant(std::int16_t{3})}), Variant(u"#17"));
    EXPECT_EQ(get(u"DatapointLabel", {Variant(std::int16_t{1})}), Variant(u"Kesseltemperatur"));
    EXPECT_EQ(get(u"DatapointLabel", {Variant(std::int16_t{2})}), Variant(u"PI201")) << "name when no text";
    EXPECT_EQ(get(u"DatapointColor", {Variant(std::int16_t{1})}), Variant(std::int32_t{0}))
        << "the history path gives no colour";

    // Strip 0 takes datapoint 2 out of every strip, so the displayed count drops from 3 to 2.
    // Strip 2 is refused because only one strip exists.
    put(u"DatapointStrip", Variant(std::int32_t{0}), {Variant(std::int16_t{2})});
    EXPECT_EQ(get(u"DatapointStrip", {Variant(std::int16_t{2})}), Variant(std::int32_t{0}));
    EXPECT_EQ(ctrl->m_displayedCount, 2);
    EXPECT_EQ(errorOf([&] { put(u"DatapointStrip", Variant(std::int32_t{2}), {Variant(std::int16_t{1})}); }),
              DISP_E_BADINDEX);
    EXPECT_EQ(errorOf([&] { get(u"DatapointName", {Variant(std::int16_t{4})}); }), DISP_E_BADINDEX);
    // DatapointCount and DatapointName are read-only and refuse writes with CTL_E_SETNOTSUPPORTED.
    EXPECT_EQ(errorOf([&] { put(u"DatapointCount", Variant(std::int32_t{1})); }), CTL_E_SETNOTSUPPORTED);
    EXPECT_EQ(errorOf([&] { put(u"DatapointName", Variant(u"x"), {Variant(std::int16_t{1})}); }),
              CTL_E_SETNOTSUPPORTED);

    // A datapoint without a stored property name and property id 0 reads as the actual value.
    ctrl->m_valueInfos[0]->propertyName.clear();
    ctrl->m_valueInfos[0]->propId = 0;
    EXPECT_EQ(get(u"DatapointProperty", {Variant(std::int16_t{1})}), Variant(u"ActualValue"));
}

TEST_F(HisCtrlTest, SeriesAreNumberedStripByStrip)
{
    // Four value infos are built by hand with two strips. A and C get stripIndex 1, B keeps 0, and
    // D is taken out of the strips.
    put(u"StripCount", Variant(std::int32_t{2}));
    for (const char* name : {"A", "B", "C", "D"}) {
        auto info = std::make_unique<CTaroxHisCtrl::VALUE_INFO>();
        info->name = name;
        ctrl->EnsureAttributes(*info);
        ctrl->m_valueInfos.push_back(std::move(info));
    }
    ctrl->FindAttributes("A", 0, false)->stripIndex = 1;
    ctrl->FindAttributes("C", 0, false)->stripIndex = 1;
    ctrl->FindAttributes("D", 0, false)->inStrip = false;
    std::vector<std::int16_t> first;
    // Series are numbered strip by strip in list order: B gets 0 in strip 0, then A 1 and C 2 in
    // strip 1, and D gets none. first holds each strip's first series index followed by the total,
    // {0, 1, 3}.
    ctrl->AssignSeriesIndexes(first);
    EXPECT_EQ(ctrl->FindAttributes("B", 0, false)->seriesIndex, 0);
    EXPECT_EQ(ctrl->FindAttributes("A", 0, false)->seriesIndex, 1);
    EXPECT_EQ(ctrl->FindAttributes("C", 0, false)->seriesIndex, 2);
    EXPECT_EQ(first, (std::vector<std::int16_t>{0, 1, 3}));
}

TEST_F(HisCtrlTest, DatapointsOfRemovedStripsAreHiddenUntilTheirStripIsBack)
{
    // A in strip 1 in red, B in strip 2 in blue, half an hour of samples; no
    // legend, so the colours come from the curves alone.
    auto history = makeComObject<MemoryHistory>();
    history->addDatapoint(1, u"A", u"");
    history->addDatapoint(2, u"B", u"");
    // k runs from 29 down to 0, and k / 1440 days is k minutes, so the samples are one a minute,
    // oldest first. A takes values 10 to 16 and B 50 to 54.
    for (int k = 30; k-- > 0;) history->addSample(clock - k / 1440.0, {Variant(10.0 + k % 7), Variant(50.0 + k % 5)});
    put(u"StripCount", Variant(std::int32_t{2}));
    put(u"History", Variant(static_cast<IDispatch*>(history.get())));
    const Variant a(std::int16_t{1}), b(std::int16_t{2});
    put(u"DatapointStrip", Variant(std::int32_t{2}), {b});
    // The colour property stores red in the low byte. A's 0x0000FF is therefore found as QRgb
    // 0xFF0000 below, and B's 0xFF0000 as 0x0000FF.
    put(u"DatapointColor", Variant(std::int32_t{0x0000FF}), {a});
    put(u"DatapointColor", Variant(std::int32_t{0xFF0000}), {b});
    put(u"Legend", Variant(false));
    auto pixelsOf = [](const QImage& image, QRgb color) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == color;
        return n;
    };
    constexpr QRgb red = 0xFF0000, blue = 0x0000FF;
    ASSERT_GT(pixelsOf(renderImage(500, 400), blue), 20);

    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(ctrl->FindConnectionPoint(IPropertyNotifySink::iid, point.put()), S_OK);
    auto recorder = makeComObject<ChangeRecorder>();
    std::uint32_t cookie = 0;
    ASSERT_EQ(point->Advise(recorder.get(), &cookie), S_OK);
    // Lowering to 1 removes B's strip, and lowering to 0 removes both. Each write must succeed,
    // mark the control modified and notify DISPID 14 once, while B keeps its assigned strip 2.
    for (const std::int32_t lowered : {1, 0}) {
        ctrl->setModifiedFlag(false);
        recorder->changes.clear();
        EXPECT_EQ(errorOf([&] { put(u"StripCount", Variant(lowered)); }), S_OK) << lowered;
        EXPECT_TRUE(ctrl->isModified()) << lowered;
        EXPECT_EQ(recorder->changes, std::vector<DISPID>{14}) << lowered;
        EXPECT_EQ(get(u"DatapointStrip", {b}), Variant(std::int32_t{2})) << "B keeps its strip";
        // Writes that rebuild the chart, and Render, go on working.
        for (const char16_t* name : {u"Legend", u"ShowYGrid", u"Online"}) {
            const Variant was = get(name);
            EXPECT_EQ(errorOf([&] { put(name, Variant(!was.boolVal())); }), S_OK) << lowered;
            put(name, was);
        }
        EXPECT_EQ(errorOf([&] { put(u"EndTime", Variant::fromDate(clock - 0.01)); }), S_OK) << lowered;
        QImage image;
        EXPECT_EQ(errorOf([&] { image = renderImage(500, 400); }), S_OK) << lowered;
        EXPECT_EQ(pixelsOf(image, blue), 0) << "B is not drawn";
        EXPECT_EQ(pixelsOf(image, red) > 20, lowered == 1) << "A is drawn while its strip exists";
        if (lowered == 0) {
            // With no strips, the centre of the image must still be the chart background rather
            // than the grey 0xC0C0C0.
            EXPECT_NE(image.pixel(250, 200) & 0xFFFFFF, 0xC0C0C0u) << "the empty chart, not the grey area";
        }
    }
    point->Unadvise(cookie);

    // Restoring two strips draws B again. ValueInfoOfSeries(1) is B because series are numbered
    // strip by strip.
    put(u"StripCount", Variant(std::int32_t{2}));
    const QImage image = renderImage(500, 400);
    EXPECT_GT(pixelsOf(image, red), 20);
    EXPECT_GT(pixelsOf(image, blue), 20) << "B is back in its strip";
    ASSERT_EQ(ctrl->m_displayedCount, 2);
    EXPECT_EQ(ctrl->ValueInfoOfSeries(1)->name, "B");
}

TEST_F(HisCtrlTest, HistoryWithNeitherInterfaceRaisesAndLeavesNoSource)
{
    auto history = makeComObject<MemoryHistory>();
    history->addDatapoint(1, u"TI101", u"");
    put(u"History", Variant(static_cast<IDispatch*>(history.get())));
    auto database = makeComObject<MemoryDatabase>();  // neither a history nor a table
    // The failed write also drops the previously assigned history: History reads null and no chart
    // remains.
    EXPECT_EQ(errorOf([&] { put(u"History", Variant(static_cast<IDispatch*>(database.get()))); }), E_NOINTERFACE);
    EXPECT_EQ(get(u"History").pdispVal(), nullptr);
    EXPECT_FALSE(ctrl->m_chart);
    // Clearing with a null pointer afterwards succeeds and leaves no datapoints.
    put(u"History", Variant(static_cast<IDispatch*>(nullptr)));
    EXPECT_EQ(get(u"DatapointCount"), Variant(std::int32_t{0}));
}

TEST_F(HisCtrlTest, RenderNeedsAKnownDeviceContextAndSaveToCsvNeedsAHistory)
{
    EXPECT_EQ(errorOf([&] {
                  // Method 30 is Render, and a device context of 0 is refused with E_HANDLE.
                  // Method 31 is SaveToCsv, which fails with E_UNEXPECTED while no history is
                  // assigned.
                  driver.invokeMethod(30, {Variant(std::int32_t{0}), Variant::fromDate(clock), Variant(1.0),
                                           Variant(std::int32_t{0}), Variant(std::int32_t{0}),
                                           Variant(std::int32_t{100}), Variant(std::int32_t{100})});
              }),
              E_HANDLE);
    EXPECT_EQ(errorOf([&] { driver.invokeMethod(31, {Variant(u"/tmp/x.csv"), Variant::fromDate(clock), Variant(1.0)}); }),
              E_UNEXPECTED);
}
