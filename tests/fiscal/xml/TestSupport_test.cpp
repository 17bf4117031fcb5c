/*
 * Checks that two certificate files and a temporary folder exist on disk once their paths are
 * asked for, and that a new fake server has a positive port and no requests yet.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FakeAuthority.h"
#include "TestCertificates.h"
#include "TestPaths.h"

namespace test_support_test {

TEST(TestSupport, MakesTheTestCertificatesOnce) {
    EXPECT_TRUE(std::filesystem::exists(CertificadoTeste("a1.pfx")));
    EXPECT_TRUE(std::filesystem::exists(CertificadoTeste("server.pem")));
    EXPECT_TRUE(std::filesystem::is_directory(PastaTemporariaTeste()));
}

TEST(TestSupport, FakeAuthorityStartsAndStops) {
    TFakeAuthority autoridade;
    EXPECT_GT(autoridade.Porta(), 0);
    EXPECT_TRUE(autoridade.Requisicoes().empty());
}

}  // namespace test_support_test
