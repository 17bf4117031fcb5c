#include "platform/certstore/PFX.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "TestCertificates.h"
#include "platform/rtl/Arquivos.h"

namespace {

std::string Serie(const TPFX& PFX) { return PFX.Certificado ? NumeroSerieX509(*PFX.Certificado) : ""; }

}  // namespace

// A PFX opened again, in this thread or another, gives the same certificate and key, each reference living on
// its own; a wrong password is refused however often the right one opened the bytes, and other bytes under the
// same password give their own certificate.
TEST(LerPFX, OpenedAgainGivesTheSameCertificateAndKeyAndStillRefusesAWrongPassword) {
    const std::string a1 = LerArquivoBytes(CertificadoTeste("a1.pfx"));
    const std::string outra = LerArquivoBytes(CertificadoTeste("a1-outra.pfx"));
    TPFX primeiro, segundo;
    ASSERT_TRUE(LerPFX(a1, SenhaCertificadoTeste, primeiro));
    ASSERT_TRUE(LerPFX(a1, SenhaCertificadoTeste, segundo));
    EXPECT_EQ(X509_cmp(primeiro.Certificado.get(), segundo.Certificado.get()), 0);
    EXPECT_EQ(EVP_PKEY_eq(primeiro.ChavePrivada.get(), segundo.ChavePrivada.get()), 1);
    primeiro = TPFX{};
    EXPECT_EQ(Serie(segundo), "1004");
    EXPECT_EQ(EVP_PKEY_get_bits(segundo.ChavePrivada.get()), 2048);

    TPFX recusado;
    EXPECT_FALSE(LerPFX(a1, std::string(SenhaCertificadoTeste) + "x", recusado));
    EXPECT_FALSE(recusado.Certificado);
    EXPECT_FALSE(recusado.ChavePrivada);
    EXPECT_FALSE(LerPFX(a1, "", recusado));

    TPFX deOutra;
    ASSERT_TRUE(LerPFX(outra, SenhaCertificadoTeste, deOutra));
    EXPECT_EQ(Serie(deOutra), "1007");

    std::vector<std::string> series(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < series.size(); ++i)
        threads.emplace_back([&, i] {
            TPFX p;
            if (LerPFX(i % 2 ? outra : a1, SenhaCertificadoTeste, p)) series[i] = Serie(p);
        });
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < series.size(); ++i) EXPECT_EQ(series[i], i % 2 ? "1007" : "1004") << i;
}
