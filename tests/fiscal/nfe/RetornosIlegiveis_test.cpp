// A reply of the authority with one field its reader cannot read, in each stack's readers: the reading stops with
// the reader's message, and the call that asked for the reply fails with it before applying anything.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EventoNFeFixture.h"
#include "fiscal/cte/pcteRetConsSitCTe.h"
#include "fiscal/cte/pcteRetEnvEventoCTe.h"
#include "fiscal/dfe/LeituraRetorno.h"
#include "fiscal/dfe/pcnRetConsReciDFe.h"
#include "fiscal/dfe/pcnRetConsStatServ.h"
#include "fiscal/dfe/pcnRetEnvDFe.h"
#include "fiscal/mdfe/pmdfeRetConsSitMDFe.h"
#include "fiscal/mdfe/pmdfeRetEventoMDFe.h"
#include "fiscal/nfe/pcnRetConsSitNFe.h"
#include "fiscal/nfe/pcnRetEnvEventoNFe.h"

namespace retornos_ilegiveis_test {

namespace {

// It has the shape of a date with time zone, but month 13, day 45, hour 99 and minute 77 are all
// out of range, so the field is present and filled yet cannot be converted.
constexpr const char* Ilegivel = "2024-13-45T99:77:00-03:00";

// The registration of one event, with the date the authority registered it.
std::string InfEvento(const char* Chave, const char* ChaveDoc, const std::string& Data) {
    // The parameter Chave is the tag that holds the key (chNFe, chCTe or chMDFe) and ChaveDoc is
    // the key itself; only Data differs between the readable and the unreadable reply.
    return std::string(
               "<infEvento Id=\"ID135240000000011\"><tpAmb>2</tpAmb><verAplic>V1</verAplic><cOrgao>35"
               "</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo><") +
           Chave + ">" + ChaveDoc + "</" + Chave +
           "><tpEvento>110110</tpEvento><xEvento>Carta</xEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>" + Data +
           "</dhRegEvento><nProt>135240000000011</nProt></infEvento>";
}

// The reply, its reader, and the date field made unreadable.
struct TCaso {
    const char* Nome;
    // A function rather than a fixed text, so that the same reply can be built once with a good
    // date and once with the bad one.
    std::function<std::string(const std::string& Data)> Resposta;
    // Reads the reply; returns whether the reader succeeded and, in Erro, its message.
    std::function<bool(const std::string& Xml, std::string& Erro)> Ler;
};

// TLeitor is named by the caller and the constructor's arguments are deduced. They are captured by
// value because the returned function lives in the table, long after the call that made it.
template <class TLeitor, class... A>
std::function<bool(const std::string&, std::string&)> Leitor(A... Argumentos) {
    // Each call makes its own reader, so nothing from the readable reply can remain when the
    // unreadable one is read.
    return [=](const std::string& Xml, std::string& Erro) {
        TLeitor leitor(Argumentos...);
        leitor.Leitor.Arquivo = Xml;
        // The readers spell the method either LerXML or LerXml. The choice is made at compile time
        // for each TLeitor, and the branch not taken is never instantiated, so a reader needs only
        // one of the two.
        const bool lido = [&] {
            if constexpr (requires { leitor.LerXML(); })
                return leitor.LerXML();
            else
                return leitor.LerXml();
        }();
        // Copied on success too, which replaces whatever an earlier reading left in the caller's
        // string.
        Erro = leitor.ErroLeitura;
        return lido;
    };
}

const std::string Chave = ChaveEvento;
// The two keys differ only in digits 21 and 22, the document model: 57 for a CT-e and 58 for an
// MDF-e.
const char* const ChaveCTe = "35240312345678000190570010000000011000000010";
const char* const ChaveMDFe = "35240312345678000190580010000000011000000010";

// The rows that need another status than 100 pass their own: 128 for the event batch, 104 for the
// batch receipt.
std::string Processo(const char* Raiz, const std::string& Conteudo, const char* cStat = "100") {
    return std::string("<") + Raiz + " versao=\"1.00\"><tpAmb>2</tpAmb><verAplic>V1</verAplic><cStat>" + cStat +
           "</cStat><xMotivo>Processado</xMotivo><cUF>35</cUF>" + Conteudo + "</" + Raiz + ">";
}

// The date under test is dhRegEvento in the rows built with InfEvento and dhRecbto in the others.
// Each row pairs its reply with the reader of that reply, so the root element and the reader's
// argument, where it has one, go together.
const TCaso Casos[] = {
    {"NF-e evento",
     [](const std::string& D) {
         return Processo("retEnvEvento",
                         "<retEvento versao=\"1.00\">" + InfEvento("chNFe", Chave.c_str(), D) + "</retEvento>", "128");
     },
     Leitor<nfe::TRetEventoNFe>()},
    {"CT-e evento",
     [](const std::string& D) {
         return "<retEventoCTe versao=\"4.00\">" + InfEvento("chCTe", ChaveCTe, D) + "</retEventoCTe>";
     },
     Leitor<cte::TRetEventoCTe>()},
    {"MDF-e evento",
     [](const std::string& D) {
         return "<retEventoMDFe versao=\"3.00\">" + InfEvento("chMDFe", ChaveMDFe, D) + "</retEventoMDFe>";
     },
     Leitor<mdfe::TRetEventoMDFe>()},
    {"NF-e consulta",
     [](const std::string& D) {
         // Here the date lies in an event nested in the query's reply, not in a protocol as in the
         // CT-e and MDF-e queries.
         return Processo("retConsSitNFe", "<chNFe>" + Chave +
                                              "</chNFe><procEventoNFe versao=\"1.00\"><retEvento versao=\"1.00\">" +
                                              InfEvento("chNFe", Chave.c_str(), D) + "</retEvento></procEventoNFe>");
     },
     Leitor<nfe::TRetConsSitNFe>()},
    {"CT-e consulta",
     [](const std::string& D) {
         return Processo(
             "retConsSitCTe",
             std::string("<protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>V1</verAplic><chCTe>") +
                 ChaveCTe + "</chCTe><dhRecbto>" + D +
                 "</dhRecbto><nProt>135240000000011</nProt><cStat>100</cStat><xMotivo>Autorizado</xMotivo></infProt></"
                 "protCTe>");
     },
     Leitor<cte::TRetConsSitCTe>()},
    {"MDF-e consulta",
     [](const std::string& D) {
         return Processo(
             "retConsSitMDFe",
             std::string("<protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>V1</verAplic><chMDFe>") +
                 ChaveMDFe + "</chMDFe><dhRecbto>" + D +
                 "</dhRecbto><nProt>135240000000011</nProt><cStat>100</cStat><xMotivo>Autorizado</xMotivo></infProt></"
                 "protMDFe>");
     },
     Leitor<mdfe::TRetConsSitMDFe>()},
    {"lote recebido",
     [](const std::string& D) {
         return Processo("retEnviCte",
                         "<infRec><nRec>351000000000001</nRec><dhRecbto>" + D + "</dhRecbto><tMed>1</tMed></infRec>");
     },
     Leitor<TRetEnvDFe>(std::string("retEnviCte"))},
    {"status do serviço",
     [](const std::string& D) {
         return Processo("retConsStatServCte", "<dhRecbto>" + D + "</dhRecbto><tMed>1</tMed>");
     },
     Leitor<TRetConsStatServ>(std::string("Cte"))},
    {"recibo do lote",
     [](const std::string& D) {
         return Processo("retConsReciCTe",
                         std::string("<nRec>351000000000001</nRec><protCTe "
                                     "versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>V1</verAplic><chCTe>") +
                             ChaveCTe + "</chCTe><dhRecbto>" + D +
                             "</dhRecbto><nProt>135240000000011</nProt><cStat>100</cStat><xMotivo>Autorizado</"
                             "xMotivo></infProt></protCTe>",
                         "104");
     },
     Leitor<TRetConsReciDFe>(std::string("CTe"))},
};

TEST(RetornosIlegiveis, LeituraParaComAMensagemDoLeitor) {
    for (const TCaso& caso : Casos) {
        SCOPED_TRACE(caso.Nome);
        std::string erro;
        // The readable reply goes first: it proves that the rest of the text is acceptable, so the
        // later failure can come only from the date. A failed ASSERT leaves the whole test, and
        // the remaining rows are not run.
        ASSERT_TRUE(caso.Ler(caso.Resposta("2024-03-10T10:00:05-03:00"), erro)) << erro;
        EXPECT_EQ(erro, "");
        EXPECT_NO_THROW(ExigirRetornoLido(erro));

        EXPECT_FALSE(caso.Ler(caso.Resposta(Ilegivel), erro));
        // An empty message has to stop the test here, since ExigirRetornoLido accepts one, as the
        // check above shows.
        ASSERT_NE(erro, "");
        try {
            ExigirRetornoLido(erro);
            ADD_FAILURE() << "a half-read reply went on";
        } catch (const ERetornoIlegivel& e) {
            // The exception must carry the reader's own message after the fixed words; one of
            // another type is not caught here and fails the test.
            EXPECT_EQ(std::string(e.what()), "A resposta do webservice não pôde ser lida: " + erro);
        }
    }
}

}  // namespace

}  // namespace retornos_ilegiveis_test
