/*
 * Turns a record count and a current page into page-navigation figures; both constructors end in
 * calcuate(), which works out the page count first because the last, next and window values are
 * clamped to it.
 */
#include "puzzle/page.h"

#include <cmath>

Page::Page(int curentPageNo, int recordCount, int pageRecordCount, int scopeSize)
    : m_curentPageNo(curentPageNo), m_pageRecordCount(pageRecordCount), m_recordCount(recordCount),
      m_scopeSize(scopeSize) {
    calcuate();
}

Page::Page(int curentPageNo, int recordCount) : Page(curentPageNo, recordCount, 4, 10) {}

void Page::calcuate() {
    // A division by no records per page would have no page count to give (and no defined int).
    m_pageCount = m_pageRecordCount >= 1
                      ? static_cast<int>(std::ceil(static_cast<double>(m_recordCount) / m_pageRecordCount))
                      : 0;
    m_pageRecordNo = m_pageRecordCount * (m_curentPageNo - 1);
    m_first = 1;
    m_last = m_pageCount;
    m_next = m_curentPageNo + 1 < m_pageCount ? m_curentPageNo + 1 : m_pageCount;
    m_prev = m_curentPageNo - 1 > 1 ? m_curentPageNo - 1 : 1;

    const int half = m_scopeSize / 2;
    m_scopeStart = m_curentPageNo - half < 2 ? 1 : m_curentPageNo - half;
    m_scopeLast = m_scopeStart + m_scopeSize < m_pageCount ? m_scopeStart + m_scopeSize : m_pageCount;
    // A window cut off at the last page is moved back: page 19 of 20 with scope 10 first gives
    // 14-20, then 10-20.
    if (m_scopeLast - m_scopeStart < m_scopeSize)
        m_scopeStart = m_scopeLast - m_scopeSize > 1 ? m_scopeLast - m_scopeSize : 1;
}
