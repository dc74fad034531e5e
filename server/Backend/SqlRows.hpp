#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Backend
{

// The rows of one statement already run, whichever database ran it: Step() moves to the next row.
class SqlRows
{
public:
    // What each database's statement or result gives.
    class Cursor
    {
    public:
        virtual ~Cursor() = default;
        virtual bool Step() = 0;
        virtual std::int64_t Changes() const = 0;
        virtual std::int64_t Int(int column) const = 0;
        virtual std::string Text(int column) const = 0;
        virtual bool IsNull(int column) const = 0;
    };

    explicit SqlRows(std::unique_ptr<Cursor> cursor) : m_cursor(std::move(cursor)) {}

    // True while a row is available.
    bool Step() { return m_cursor->Step(); }
    // Rows changed by an INSERT, UPDATE or DELETE.
    std::int64_t Changes() const { return m_cursor->Changes(); }
    // Columns are numbered from 0; NULL reads as 0 or as empty text.
    std::int64_t Int(int column) const { return m_cursor->Int(column); }
    std::string Text(int column) const { return m_cursor->Text(column); }
    bool IsNull(int column) const { return m_cursor->IsNull(column); }

private:
    std::unique_ptr<Cursor> m_cursor;
};

} // namespace Backend
