#include <gtest/gtest.h>

#include <filesystem>

#include "TestCertificates.h"
#include "TestPaths.h"

TEST(TestSupport, MakesTheTestCertificatesOnce) {
    EXPECT_TRUE(std::filesystem::exists(CertificadoTeste("a1.pfx")));
    EXPECT_TRUE(std::filesystem::exists(CertificadoTeste("server.pem")));
    EXPECT_TRUE(std::filesystem::is_directory(PastaTemporariaTeste()));
}
