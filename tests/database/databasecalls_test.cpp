/*
 * Checks that TableCursor and datapointById turn their late-bound calls into the right calls on a
 * database server, using in-process fakes for the database and its table. FakeDatabase owns one
 * FakeTable and hands it out by name through its Table property. TableCursor then drives that
 * table through its Filter, Sort, Open, EOF, Field, MoveNext and Close entries. The tests also
 * check that an AutomationException thrown inside a fake reaches the caller with its code and
 * description unchanged. A call that yields the wrong kind of object must fail with E_NOINTERFACE.
 */
#include <gtest/gtest.h>

#include <map>

#include "database/databasecalls.h"
#include "database/dispids.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/comobject.h"
#include "platform/automation/dispatchmap.h"

namespace {

// A table of three rows, answering the late-bound calls the controls make.
class FakeTable final : public ComObject<DispatchImpl<FakeTable, IDatabaseTable>> {
public:
    // Built once, on first use, as a function-local static. It binds each dispatch id and name to
    // a member: properties with both a getter and a setter can be written, EOF is read-only, and
    // Field takes the field name as its argument.
    static const DispatchMap<FakeTable>& dispatchMap()
    {
        static const auto map = DispatchMap<FakeTable>()
                                    .property<&FakeTable::filter, &FakeTable::setFilter>(dbdisp::Table_Filter, "Filter")
                                    .property<&FakeTable::sort, &FakeTable::setSort>(dbdisp::Table_Sort, "Sort")
                                    .property<&FakeTable::endOfTable>(dbdisp::Table_EndOfTable, "EOF")
                                    .method<&FakeTable::open>(dbdisp::Table_Open, "Open")
                                    .method<&FakeTable::close>(dbdisp::Table_Close, "Close")
                                    .method<&FakeTable::moveNext>(dbdisp::Table_MoveNext, "MoveNext")
                                    .property<&FakeTable::field>(dbdisp::Table_Field, "Field");
        return map;
    }

    std::string filter() const { return filter_; }
    void setFilter(const std::string& f) { filter_ = f; }
    std::string sort() const { return sort_; }
    void setSort(const std::string& s) { sort_ = s; }
    // The end is reported as a number, which the caller must take as a boolean.
    std::int32_t endOfTable() const { return row_ >= 3 ? 1 : 0; }
    // Opening rewinds to the first row, so a table can be read again after close.
    void open()
    {
        row_ = 0;
        opened_ = true;
    }
    void close() { opened_ = false; }
    void moveNext() { ++row_; }
    // Each row has a single field "Name", derived from the row number: row 0 gives "TI100" and row
    // 2 gives "TI102". Before open, or once past the third row, every name fails with E_FAIL.
    Variant field(const std::string& name) const
    {
        if (!opened_ || row_ >= 3) throw AutomationException(E_FAIL, "no current row");
        if (name == "Name") return Variant::fromAnsi("TI10" + std::to_string(row_));
        throw AutomationException(E_INVALIDARG, "unknown field " + name);
    }

    std::string filter_, sort_;
    int row_ = 0;
    bool opened_ = false;
};

class FakeDatabase final : public ComObject<DispatchImpl<FakeDatabase, IProcessDatabase>> {
public:
    static const DispatchMap<FakeDatabase>& dispatchMap()
    {
        static const auto map = DispatchMap<FakeDatabase>().property<&FakeDatabase::table>(dbdisp::Database_Table, "Table");
        return map;
    }
    // Only the name "Datapoint" is accepted; every call returns the same table object.
    ComPtr<IDispatch> table(const std::string& name)
    {
        if (name != "Datapoint") throw AutomationException(E_INVALIDARG, "no table " + name);
        return ComPtr<IDispatch>(theTable.get());
    }
    // Hands out an object without the datapoint interface, as a broken server would.
    HRESULT get_Datapoint(const Variant&, IDispatch** out) override
    {
        *out = theTable.get();
        (*out)->AddRef();
        return S_OK;
    }
    HRESULT get_AlarmEvents(IDispatch**) override { return E_NOTIMPL; }

    // Tests reach this table directly to inspect what the cursor wrote into it.
    ComPtr<FakeTable> theTable = makeComObject<FakeTable>();
};

}  // namespace

TEST(TableCursor, ReadsRowsOfATableOpenedByName)
{
    auto db = makeComObject<FakeDatabase>();
    // The constructor only succeeds if dbtable::Datapoint holds the name table() accepts.
    TableCursor cursor(*db, dbtable::Datapoint);
    cursor.setFilter(u"[DatapointID]=7");
    cursor.setSort(u"[DatapointID], [PropID]");
    cursor.open();
    std::vector<std::string> names;
    // The loop ends when EOF turns 1, after the third MoveNext.
    while (!cursor.atEnd()) {
        names.push_back(cursor.field(u"Name").toAnsiString());
        cursor.moveNext();
    }
    cursor.close();
    EXPECT_EQ(names, (std::vector<std::string>{"TI100", "TI101", "TI102"}));
    // The UTF-16 filter and sort texts reach the table as the same narrow text.
    EXPECT_EQ(db->theTable->filter_, "[DatapointID]=7");
    EXPECT_EQ(db->theTable->sort_, "[DatapointID], [PropID]");
}

TEST(TableCursor, ServerErrorsArriveAsAutomationErrors)
{
    auto db = makeComObject<FakeDatabase>();
    try {
        // The description thrown by table() must arrive intact, so constructing the cursor is what
        // calls Table.
        TableCursor missing(*db, u"Nonsense");
        FAIL();
    } catch (const AutomationException& e) {
        EXPECT_EQ(e.code(), E_INVALIDARG);
        EXPECT_EQ(e.description(), "no table Nonsense");
    }
    TableCursor cursor(*db, dbtable::Datapoint);
    cursor.open();
    try {
        // The cursor is open on row 0, so "Text" fails as an unknown field (E_INVALIDARG) rather
        // than with "no current row" (E_FAIL).
        cursor.field(u"Text");
        FAIL();
    } catch (const AutomationException& e) {
        EXPECT_EQ(e.code(), E_INVALIDARG);
    }
}

TEST(DatapointById, AnObjectWithoutTheDatapointInterfaceIsAnError)
{
    auto db = makeComObject<FakeDatabase>();
    try {
        // get_Datapoint returns the table object, which lacks the datapoint interface; the lookup
        // must reject it.
        datapointById(*db, 7);
        FAIL();
    } catch (const AutomationException& e) {
        EXPECT_EQ(e.code(), E_NOINTERFACE);
    }
}
