#pragma once

#include <stdexcept>
#include <string>

namespace Backend
{

// A failure of the SQLite layer, with SQLite's extended result code.
class DatabaseError : public std::runtime_error
{
public:
    DatabaseError(int code, const std::string& message) : std::runtime_error(message), m_code(code) {}
    int Code() const { return m_code; }
    // A UNIQUE or PRIMARY KEY constraint refused the row.
    bool IsConstraint() const { return (m_code & 0xff) == 19; }

private:
    int m_code;
};

} // namespace Backend
