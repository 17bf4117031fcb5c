/*
 * Checks the fixed lists offered by the main window's combo boxes, reading them from the window
 * the fixture builds. One test walks a table of settings lists, comparing every item with the
 * enumeration's names, then fills the lists a second time. The other compares the list of natures,
 * item by item, with a literal table and checks the length, code and uniqueness of each text.
 */
#include "app/cte/ListasConfiguracao.h"

#include <iterator>
#include <set>
#include <string>

#include <QComboBox>

#include <gtest/gtest.h>

#include "ConfigFiscalFixture.h"
#include "app/base/ComponentesFiscais.h"
#include "platform/rtl/TextUtil.h"

namespace {

using ListasConfiguracao = JanelaConfiguracao;

// The creation fills each list with its enumeration's value names in order and selects the first, so that an
// item's position is the value's ordinal.
TEST_F(ListasConfiguracao, PreenchidasNaOrdemDasEnumeracoes) {
    struct Caso {
        // A pointer to member, so that a static table can name the widget of a window; it is bound
        // to the fixture's window in the loop.
        QComboBox* Tfrmnota::*Lista;
        std::vector<std::string> Nomes;
        // Written by hand rather than taken from Nomes: a name added to or dropped from the
        // enumeration's names changes list and Nomes alike, and only this number would show it.
        int Quantidade;
        // The enumerator itself, converted to int, paired with its expected name. This ties the
        // enumeration's order to the order of the names, which comparing the list with Nomes alone
        // can't do.
        int Posicao;
        const char* NomeNaPosicao;
    };
    // The two SSL type boxes share one source of names but probe different positions, and so do
    // the two charset boxes, whose positions are given as plain numbers: item 27 has to read UTF_8
    // and item 15 CP1252.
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
        // The widget's object name goes into each failure message, since all the lists run through
        // the same assertions.
        SCOPED_TRACE(lista->objectName().toStdString());
        // Both sizes are asserted, not just expected, because the loop below indexes Nomes by the
        // list's positions: with either one different, c.Nomes[i] could read past the end. A
        // failure here ends the whole test, so the remaining lists aren't checked.
        ASSERT_EQ(lista->count(), c.Quantidade);
        ASSERT_EQ(c.Nomes.size(), static_cast<size_t>(c.Quantidade));
        for (int i = 0; i < lista->count(); ++i) EXPECT_EQ(lista->itemText(i).toStdString(), c.Nomes[i]);
        EXPECT_EQ(lista->itemText(c.Posicao).toStdString(), c.NomeNaPosicao);
        EXPECT_EQ(lista->currentIndex(), 0);
        // Free text would match no item and so have no ordinal to stand for.
        EXPECT_FALSE(lista->isEditable());
    }
    // Pins by literal what the initial selection, index 0, means for a charset list and for the
    // SSL type list.
    EXPECT_EQ(J().cbbDefaultCharset->itemText(0), "ISO_8859_1");
    EXPECT_EQ(J().cbSSLType->itemText(0), "LT_all");

    // Filling again gives the same lists, not longer ones.
    J().PreencherListasCharset();
    J().PreencherListasComponentes();
    // Appending without clearing first would give 12 and 216 here instead of 6 and 108.
    EXPECT_EQ(J().cbSSLLib->count(), 6);
    EXPECT_EQ(J().cbbIdeCharSet->count(), 108);
}

// Each nature of the editor's list, by the full description it stands for: it keeps its CFOP and fits whole in the
// CT-e's natOp (60 characters), and no two are alike; the box offers exactly these.
TEST_F(ListasConfiguracao, NaturezasCabemNoCTeComSeuCfop) {
    // Rows follow the box's order, since row i is compared with item i. The last two repeat 2206
    // and 1206 with a final full stop, and that stop alone keeps them distinct from the earlier
    // rows; trimming it would break the uniqueness check. Completa serves only for the code
    // comparison and the failure trace.
    const struct {
        const char* Completa;
        const char* Lista;
    } naturezas[] = {
        {"5352 Prestação de serviço de transporte a estabelecimento industrial",
         "5352 Prestação de serviço de transporte a estab. industrial"},
        {"6352 Prestação de serviço de transporte a estabelecimento industrial",
         "6352 Prestação de serviço de transporte a estab. industrial"},
        {"5353 Prestação de serviço de transporte a estabelecimento comercial",
         "5353 Prestação de serviço de transporte a estab. comercial"},
        {"6353 Prestação de serviço de transporte a estabelecimento comercial",
         "6353 Prestação de serviço de transporte a estab. comercial"},
        {"5357 Prestação de serviço de transporte a não contribuinte",
         "5357 Prestação de serviço de transporte a não contribuinte"},
        {"6357 Prestação de serviço de transporte a não contribuinte",
         "6357 Prestação de serviço de transporte a não contribuinte"},
        {"7358 Prestação de serviço de transporte", "7358 Prestação de serviço de transporte"},
        {"7949 Outra saída de mercadoria ou prestação de serviço não especificado",
         "7949 Outra saída de merc. ou prest. serv. não especificada"},
        {"1206 Anulação de valor relativo à prestação de serviço de transporte",
         "1206 Anulação de valor de prestação de serv. de transporte"},
        {"2206 Anulação de valor relativo à prestação de serviço de transporte",
         "2206 Anulação de valor de prestação de serv. de transporte"},
        {"3206 Anulação de valor relativo à prestação de serviço de transporte",
         "3206 Anulação de valor de prestação de serv. de transporte"},
        {"5206 Anulação de valor relativo a aquisição de serviço de transporte",
         "5206 Anulação de valor de aquisição de serv. de transporte"},
        {"5351 Prestação de serviço de transporte para execução de serviço da mesma natureza",
         "5351 Prest. serv. transp. p/ exec. serv. da mesma natureza"},
        {"5354 Prestação de serviço de transporte a estab de prestador de serviço de comunicação",
         "5354 Prest. serv. transp. a prestador de serv. de comunic."},
        {"5355 Prestação de serviço de transporte a estab de geradora ou de distribuidora de energia elétrica",
         "5355 Prest. serv. transp. a geradora ou distrib. de energia"},
        {"5356 Prestação de serviço de transporte a estabelecimento de produtor rural",
         "5356 Prest. serv. transp. a estab. de produtor rural"},
        {"5359 Prestação de serviço de transporte a contribuinte ou a não contribuinte quando a mercadoria "
         "transportada está dispensada de emissão de nota fiscal.",
         "5359 Prest. serv. transp. de merc. dispensada de nota fiscal"},
        {"5360 Prestação de serviço de transporte a contribuinte substituto em relação ao serviço de transporte",
         "5360 Prest. serv. transp. a contrib. substituto no transp."},
        {"5601 Transferência de crédito de ICMS acumulado", "5601 Transferência de crédito de ICMS acumulado"},
        {"5602 Transferência de saldo credor de ICMS para outro estabelecimento da mesma empresa, destinado à "
         "compensação de saldo devedor de ICMS",
         "5602 Transf. saldo credor de ICMS p/ outro estabelecimento"},
        {"5603 Ressarcimento de ICMS retido por substituição tributária",
         "5603 Ressarcimento de ICMS retido por subst. tributária"},
        {"5605 Transferência de saldo devedor de ICMS de outro estabelecimento da mesma empresa",
         "5605 Transf. saldo devedor de ICMS de outro estabelecimento"},
        {"5606 Utilização de saldo credor de ICMS para extinção por compensação de débitos fiscais",
         "5606 Utilização de saldo credor de ICMS p/ compensar débitos"},
        {"5932 Prestação de serviço de transporte iniciada em unidade da Federação diversa daquela onde inscrito o "
         "prestador",
         "5932 Prest. serv. transp. iniciada fora da UF de inscrição"},
        {"5949 Outra saída de mercadoria ou prestação de serviço não especificado",
         "5949 Outra saída de merc. ou prest. serv. não especificada"},
        {"6206 Anulação de valor relativo a aquisição de serviço de transporte",
         "6206 Anulação de valor de aquisição de serv. de transporte"},
        {"6351 Prestação de serviço de transporte para execução de serviço da mesma natureza",
         "6351 Prest. serv. transp. p/ exec. serv. da mesma natureza"},
        {"2206 Anulação de valor relativo à prestação de serviço de transporte.",
         "2206 Anulação de valor de prestação de serv. de transporte."},
        {"1206 Anulação de valor relativo à prestação de serviço de transporte.",
         "1206 Anulação de valor de prestação de serv. de transporte."},
    };
    // Equal counts rule out extra items after the last row, which the loop wouldn't visit.
    ASSERT_EQ(J().combobox1->count(), static_cast<int>(std::size(naturezas)));
    std::set<std::string> vistas;
    for (size_t i = 0; i < std::size(naturezas); ++i) {
        const std::string natureza = J().combobox1->itemText(static_cast<int>(i)).toStdString();
        SCOPED_TRACE(naturezas[i].Completa);
        EXPECT_EQ(natureza, naturezas[i].Lista);
        // The limit is in characters, not bytes. "5353 Prestação de serviço de transporte a estab.
        // comercial" has 58 characters but takes 61 bytes in UTF-8, as its three accented letters
        // use two each, so size() would wrongly reject it.
        EXPECT_LE(Utf8Length(natureza), 60u);
        // The first five bytes are the four digits and the space, as in "5352 ". They are ASCII,
        // so cutting by bytes can't split an accented letter.
        EXPECT_EQ(natureza.substr(0, 5), std::string(naturezas[i].Completa).substr(0, 5));
        // The insertion reports false when an equal text is already in the set, so a failure falls
        // on the second of two equal items.
        EXPECT_TRUE(vistas.insert(natureza).second);
    }
}

}  // namespace
