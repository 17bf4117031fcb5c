/*
 * Checks that OpenSSL's queued errors become one text, in the order raised and joined by "; ".
 */
#include "platform/rtl/OpenSSL.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <openssl/err.h>

TEST(OpenSSL, ErrorTextNamesEveryQueuedErrorAndEmptiesTheQueue) {
    // Errors left in this thread's queue by earlier calls would otherwise appear in the text.
    ERR_clear_error();
    EXPECT_EQ(ErrosOpenSSL(), "");

    ERR_raise_data(ERR_LIB_SYS, ENOENT, "primeiro");
    ERR_raise_data(ERR_LIB_X509, X509_R_CERT_ALREADY_IN_HASH_TABLE, "segundo");
    const std::string texto = ErrosOpenSSL();
    const size_t separador = texto.find("; ");
    ASSERT_NE(separador, std::string::npos) << texto;
    EXPECT_NE(texto.substr(0, separador).find("No such file or directory"), std::string::npos) << texto;
    EXPECT_NE(texto.substr(separador).find("cert already in hash table"), std::string::npos) << texto;
    EXPECT_EQ(ERR_peek_error(), 0u);
}
