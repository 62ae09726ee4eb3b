/*
 * Generates a fresh key and a self-signed certificate for one DNS name with OpenSSL and returns
 * both as PEM text, so no key file has to be stored. The certificate is filled in first, then
 * signed, then written to memory buffers. Failed steps that are checked throw, and the owning
 * pointers free whatever was made up to then.
 */
#include "test_cert.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace web_test {
namespace {

// The deleter is a stateless lambda type, so the pointer needs no deleter argument. Free must
// return void, which is why BIOs below use BIO_free_all and not BIO_free, which returns int.
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, decltype([](T* p) { Free(p); })>;

void Check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("test certificate: ") + what);
    }
}

void AddExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX ctx;
    // The certificate is given as both issuer and subject, as fits a self-signed one.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    Owned<X509_EXTENSION, X509_EXTENSION_free> ext(
        X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str()));
    // X509_add_ext stores a copy, so `ext` still has to be freed here. The -1 appends it at the
    // end.
    Check(ext != nullptr && X509_add_ext(cert, ext.get(), -1) == 1, "extension");
}

std::string Drain(BIO* bio) {
    char* data = nullptr;
    // The accessor macro casts in C style.
    long size = BIO_ctrl(bio, BIO_CTRL_INFO, 0, static_cast<void*>(&data));
    // `data` points into the BIO's own buffer, so the bytes are copied out while the BIO is alive.
    return std::string(data, static_cast<std::size_t>(size));
}

}  // namespace

TestCert MakeSelfSignedCert(const std::string& dnsName) {
    Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    Check(key != nullptr, "key");
    Owned<X509, X509_free> cert(X509_new());
    Check(cert != nullptr, "certificate");
    // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Valid from an hour ago to a day from now, in seconds relative to the current time, so a
    // slightly differing clock does not reject it.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    // Points into the certificate, which keeps ownership; it must not be freed.
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(dnsName.c_str()), -1, -1, 0);
    // Issuer and subject being equal is what makes it self-signed.
    X509_set_issuer_name(cert.get(), name);
    // Name checks use this entry, for example DNS:localhost. It is a DNS entry, so connecting by
    // IP address does not match it.
    AddExtension(cert.get(), NID_subject_alt_name, "DNS:" + dnsName);
    AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    // Signing comes last because the signature covers every field set above. It returns the
    // signature's length, hence the test for more than 0.
    Check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signature");

    TestCert out;
    Owned<BIO, BIO_free_all> certBio(BIO_new(BIO_s_mem()));
    Check(PEM_write_bio_X509(certBio.get(), cert.get()) == 1, "certificate PEM");
    out.certPem = Drain(certBio.get());
    Owned<BIO, BIO_free_all> keyBio(BIO_new(BIO_s_mem()));
    // No cipher and no password are given, so the key is written unencrypted and can be loaded
    // without a prompt.
    Check(PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr,
                                   nullptr) == 1,
          "key PEM");
    out.keyPem = Drain(keyBio.get());
    return out;
}

}  // namespace web_test
