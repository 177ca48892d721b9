#include "FuzzText.h"

#include "CompleteUrl.h"

// An address typed into the address box or taken from a link.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    for (const QString &address : fuzz::texts(data, size)) {
        const QString complete = completeUrl(address);
        fuzz::require(complete.endsWith(address), "the address is kept whole");
        fuzz::require(complete == address || complete == QLatin1String("http://") + address,
                      "at most \"http://\" is put in front");
        fuzz::require(completeUrl(complete) == complete, "a completed address stays as it is");
    }
    return 0;
}
