/*
 * Pins down the arithmetic of Page: the page count, the offset of the first record, the
 * neighbouring pages and the window of page numbers around the current one. The constructor
 * calculates at once, whereas later changes to the inputs take effect only through calcuate().
 */
#include "puzzle/page.h"

#include <gtest/gtest.h>

namespace {

TEST(Page, DerivedFieldsIncludingTheWindowOfScopeSizePlusOnePages) {
    // The page count rounds up, so 71 records at 35 a page need 3, and the record number is
    // (current - 1) * perPage, 490 for page 50 at 10 a page. A scope of 10 reaches from current -
    // 5 to current + 5; at page 98 that would end at 103, so the window is pulled back to 90 to
    // 100.
    const struct {
        int current, records, perPage, scope;
        int pageCount, recordNo, last, next, prev, scopeStart, scopeLast;
    } cases[] = {
        {1, 70, 35, 10, 2, 0, 2, 2, 1, 1, 2},
        {2, 70, 35, 10, 2, 35, 2, 2, 1, 1, 2},
        {1, 71, 35, 10, 3, 0, 3, 2, 1, 1, 3},
        {50, 1000, 10, 10, 100, 490, 100, 51, 49, 45, 55}, // eleven page numbers, not ten
        {98, 1000, 10, 10, 100, 970, 100, 99, 97, 90, 100},
        {1, 0, 35, 10, 0, 0, 0, 0, 1, 1, 0},
        {3, 70, 35, 10, 2, 70, 2, 2, 2, 1, 2}, // past the last page: not range-checked
        {5, 70, 35, 10, 2, 140, 2, 2, 4, 1, 2},
        {1, 70, 0, 10, 0, 0, 0, 0, 1, 1, 0}, // no records per page: no pages, and no division by zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Page(" << c.current << ", " << c.records << ", " << c.perPage << ", "
                                        << c.scope << ")");
        const Page p(c.current, c.records, c.perPage, c.scope);
        EXPECT_EQ(p.getPageCount(), c.pageCount);
        EXPECT_EQ(p.getPageRecordNo(), c.recordNo);
        EXPECT_EQ(p.getFirst(), 1);
        EXPECT_EQ(p.getLast(), c.last);
        EXPECT_EQ(p.getNext(), c.next);
        EXPECT_EQ(p.getPrev(), c.prev);
        EXPECT_EQ(p.getScopeStart(), c.scopeStart);
        EXPECT_EQ(p.getScopeLast(), c.scopeLast);
    }
}

TEST(Page, TwoArgumentFormTakesFourAPageAndSettersWaitForCalcuate) {
    // 30 records at four a page give 8 pages, and page 3 starts after 2 * 4 = 8 records.
    Page p(3, 30);
    EXPECT_EQ(p.getPageRecordCount(), 4);
    EXPECT_EQ(p.getScopeSize(), 10);
    EXPECT_EQ(p.getPageCount(), 8);
    EXPECT_EQ(p.getPageRecordNo(), 8);

    p.setCurentPageNo(8);
    p.setRecordCount(40);
    EXPECT_EQ(p.getPageRecordNo(), 8) << "setters only store";
    EXPECT_EQ(p.getPageCount(), 8);
    p.calcuate();
    EXPECT_EQ(p.getPageCount(), 10);
    EXPECT_EQ(p.getPageRecordNo(), 28);
    EXPECT_EQ(p.getNext(), 9);
    EXPECT_EQ(p.getPrev(), 7);
    // setNext writes over a calculated value, and getNext returns what is stored.
    p.setNext(1);
    EXPECT_EQ(p.getNext(), 1);
}

} // namespace
