#include "app/cte/ListasConfiguracao.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include "ConfigFiscalFixture.h"
#include "app/base/ComponentesFiscais.h"

namespace {

using ListasConfiguracao = JanelaConfiguracao;

// The creation fills each list with its enumeration's value names in order and selects the first, so that an
// item's position is the value's ordinal.
TEST_F(ListasConfiguracao, PreenchidasNaOrdemDasEnumeracoes) {
    struct Caso {
        QComboBox* Tfrmnota::*Lista;
        std::vector<std::string> Nomes;
        int Quantidade;
        int Posicao;
        const char* NomeNaPosicao;
    };
    const Caso casos[] = {
        {&Tfrmnota::cbSSLLib, NomesSSLLib(), 6, libWinCrypt, "libWinCrypt"},
        {&Tfrmnota::cbCryptLib, NomesSSLCryptLib(), 4, cryWinCrypt, "cryWinCrypt"},
        {&Tfrmnota::cbHttpLib, NomesSSLHttpLib(), 5, httpWinINet, "httpWinINet"},
        {&Tfrmnota::cbXmlSignLib, NomesSSLXmlSignLib(), 5, xsLibXml2, "xsLibXml2"},
        {&Tfrmnota::cbSSLType, NomesSSLType(), 8, LT_SSHv2, "LT_SSHv2"},
        {&Tfrmnota::cbSSLTypemdfe, NomesSSLType(), 8, LT_TLSv1_2, "LT_TLSv1_2"},
        {&Tfrmnota::cbFormaEmissao, NomesTipoEmissao(), 9, teOffLine, "teOffLine"},
        {&Tfrmnota::cbModeloDF, NomesModeloCTe(), 3, cte::moGTVe, "moGTVe"},
        {&Tfrmnota::cbVersaoDF, NomesVersaoCTe(), 2, cte::ve300, "ve300"},
        {&Tfrmnota::cbbDefaultCharset, NomesMimeChar(), 108, 27, "UTF_8"},
        {&Tfrmnota::cbbIdeCharSet, NomesMimeChar(), 108, 15, "CP1252"},
    };
    for (const Caso& c : casos) {
        QComboBox* lista = J().*c.Lista;
        SCOPED_TRACE(lista->objectName().toStdString());
        ASSERT_EQ(lista->count(), c.Quantidade);
        ASSERT_EQ(c.Nomes.size(), static_cast<size_t>(c.Quantidade));
        for (int i = 0; i < lista->count(); ++i) EXPECT_EQ(lista->itemText(i).toStdString(), c.Nomes[i]);
        EXPECT_EQ(lista->itemText(c.Posicao).toStdString(), c.NomeNaPosicao);
        EXPECT_EQ(lista->currentIndex(), 0);
        EXPECT_FALSE(lista->isEditable());
    }
    EXPECT_EQ(J().cbbDefaultCharset->itemText(0), "ISO_8859_1");
    EXPECT_EQ(J().cbSSLType->itemText(0), "LT_all");

    // Filling again gives the same lists, not longer ones.
    J().PreencherListasCharset();
    J().PreencherListasComponentes();
    EXPECT_EQ(J().cbSSLLib->count(), 6);
    EXPECT_EQ(J().cbbIdeCharSet->count(), 108);
}

}  // namespace
