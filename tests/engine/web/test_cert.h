#pragma once

#include <string>

namespace web_test {

struct TestCert {
    std::string certPem;
    std::string keyPem;
};

// A fresh self-signed certificate (EC P-256, valid for a day) for the DNS name `dnsName`.
TestCert MakeSelfSignedCert(const std::string& dnsName);

}  // namespace web_test
