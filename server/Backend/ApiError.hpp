#pragma once

#include <stdexcept>
#include <string>

namespace Backend
{

// A refused request: the HTTP status and a short reason for the answer body.
class ApiError : public std::runtime_error
{
public:
    ApiError(int status, const std::string& reason) : std::runtime_error(reason), m_status(status) {}
    int Status() const { return m_status; }

    static ApiError BadRequest(const std::string& reason) { return ApiError(400, reason); }
    static ApiError Forbidden(const std::string& reason) { return ApiError(403, reason); }
    static ApiError NotFound(const std::string& reason) { return ApiError(404, reason); }
    static ApiError Conflict(const std::string& reason) { return ApiError(409, reason); }

private:
    int m_status;
};

} // namespace Backend
