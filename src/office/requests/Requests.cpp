#include "office/requests/Requests.h"

// A stand-in until the requests are kept: asking stores nothing, and nobody has any.
namespace Requests {

int ask(const QSqlDatabase &, const CorrectionRequest &)
{
    return 0;
}

std::vector<CorrectionRequest> own(const QSqlDatabase &, int)
{
    return {};
}

} // namespace Requests
