#pragma once

// Pagination of a list of records: from the current page, the records per page, the record count
// and the width of a window of page numbers, the page count, the first record of the current page,
// the neighbouring pages and the window of page numbers around the current page. A plain value:
// setters only store, and nothing is recomputed until calcuate() runs.
//
// Inputs are not range-checked: a current page past the last gives a first record past the end and
// a prev past the last page. The window from scopeStart to scopeLast holds up to scopeSize + 1 page
// numbers, not scopeSize. Records per page below 1 give no pages.
class Page {
public:
    Page(int curentPageNo, int recordCount, int pageRecordCount, int scopeSize);
    // 4 records a page and a window of 10.
    Page(int curentPageNo, int recordCount);

    // Recomputes the eight derived fields from the four inputs.
    void calcuate();

    [[nodiscard]] int getCurentPageNo() const { return m_curentPageNo; }
    [[nodiscard]] int getPageRecordCount() const { return m_pageRecordCount; }
    [[nodiscard]] int getRecordCount() const { return m_recordCount; }
    [[nodiscard]] int getScopeSize() const { return m_scopeSize; }
    [[nodiscard]] int getPageCount() const { return m_pageCount; }
    [[nodiscard]] int getPageRecordNo() const { return m_pageRecordNo; }
    [[nodiscard]] int getFirst() const { return m_first; }
    [[nodiscard]] int getLast() const { return m_last; }
    [[nodiscard]] int getNext() const { return m_next; }
    [[nodiscard]] int getPrev() const { return m_prev; }
    [[nodiscard]] int getScopeStart() const { return m_scopeStart; }
    [[nodiscard]] int getScopeLast() const { return m_scopeLast; }

    void setCurentPageNo(int v) { m_curentPageNo = v; }
    void setPageRecordCount(int v) { m_pageRecordCount = v; }
    void setRecordCount(int v) { m_recordCount = v; }
    void setScopeSize(int v) { m_scopeSize = v; }
    void setPageCount(int v) { m_pageCount = v; }
    void setPageRecordNo(int v) { m_pageRecordNo = v; }
    void setFirst(int v) { m_first = v; }
    void setLast(int v) { m_last = v; }
    void setNext(int v) { m_next = v; }
    void setPrev(int v) { m_prev = v; }
    void setScopeStart(int v) { m_scopeStart = v; }
    void setScopeLast(int v) { m_scopeLast = v; }

private:
    int m_curentPageNo;
    int m_pageRecordCount;
    int m_recordCount;
    int m_scopeSize;
    int m_pageCount = 0;
    int m_pageRecordNo = 0;
    int m_first = 1;
    int m_last = 0;
    int m_next = 0;
    int m_prev = 1;
    int m_scopeStart = 1;
    int m_scopeLast = 0;
};
