#pragma once

#include <stdexcept>
#include <string>

namespace Backend
{

// A failure of the storage layer, sorted by what the caller can do about it.
class DatabaseError : public std::runtime_error
{
public:
    enum class Kind
    {
        Failure,
        // A UNIQUE or PRIMARY KEY constraint refused the row.
        Constraint,
        // A row this one refers to is gone.
        ForeignKey,
        // The database cannot be reached or has no connection free: worth trying again later.
        Unavailable,
        // The transaction lost a race with another one and may simply be run again.
        Retry,
    };

    // From SQLite's extended result code (19: a constraint, 787: the foreign key one).
    DatabaseError(int code, const std::string& message)
        : std::runtime_error(message), m_kind(code == 787           ? Kind::ForeignKey
                                              : (code & 0xff) == 19 ? Kind::Constraint
                                                                    : Kind::Failure)
    {
    }
    DatabaseError(Kind kind, const std::string& message) : std::runtime_error(message), m_kind(kind) {}

    Kind GetKind() const { return m_kind; }
    bool IsConstraint() const { return m_kind == Kind::Constraint || m_kind == Kind::ForeignKey; }
    bool IsUnavailable() const { return m_kind == Kind::Unavailable; }

private:
    Kind m_kind;
};

} // namespace Backend
