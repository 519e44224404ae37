#pragma once

// What the fuzz targets share: an input made an answer of the service, as the
// exchange hands it over (UTF-8, else Latin-1), and the failure that stops a run.

#include "service/serviceClient.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace FuzzAnswer {

[[noreturn]] inline void fail(const char *target, const char *what)
{
    std::fprintf(stderr, "%s: %s\n", target, what);
    std::abort();
}

inline ServiceAnswer answerOf(const uint8_t *data, size_t size)
{
    ServiceAnswer answer;
    answer.answered = true;
    answer.status = 200;
    answer.contentType = "text/html; charset=UTF-8";
    answer.body = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    answer.text = decodeBody(answer.contentType, answer.body);
    if (!answer.text) {
        answer.contentType = "text/html";
        answer.text = decodeBody(answer.contentType, answer.body);
    }
    return answer;
}

} // namespace FuzzAnswer
