// Every document and event of the test data read and written again, under each time-zone setting of the writer:
// no date-time moves or takes another offset, and the writer invents no group or value and replaces no document
// number: what it writes, the text read holds at the same place, but for what a rule of the writer puts there,
// listed with its reason.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DocumentoExternoFixture.h"
#include "TestPaths.h"
#include "fiscal/cte/pcteEnvEventoCTe.h"
#include "fiscal/nfe/pcnEnvEventoNFe.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"

namespace leitura_escrita_test {
using namespace externo;

namespace {

// The text of the read element as the writer put it out.
using IdaEVolta = std::function<std::string(const std::string& Lido, const TTimeZoneConf& Fuso)>;

template <class Pilha>
std::string Documento(const std::string& Lido, const TTimeZoneConf& Fuso) {
    typename Pilha::Modelo modelo;
    Ler<Pilha>(modelo, Lido);
    return Escrever<Pilha>(modelo, Fuso);
}

// The event read into a batch of its stack and written again, its texts as held.
template <class Lote>
std::string Evento(const std::string& Lido, const TTimeZoneConf& Fuso, const char* Versao) {
    Lote lote;
    lote.Versao = Versao;
    lote.LerXMLFromString(Lido);
    lote.Gerador.Opcoes.FusoHorario = Fuso;
    lote.Gerador.Opcoes.RetirarAcentos = false;
    lote.GerarXML();
    return lote.Gerador.ArquivoFormatoXML;
}

std::string EventoCTe(const std::string& Lido, const TTimeZoneConf& Fuso) {
    return Evento<cte::TEventoCTe>(Lido, Fuso, "3.00");
}

// The NF-e batch is written around the event: the event alone is compared.
std::string EventoNFe(const std::string& Lido, const TTimeZoneConf& Fuso) {
    return ElementoComNamespace(Evento<nfe::TEventoNFe>(Lido, Fuso, "1.00"), "evento");
}

struct Fixture {
    const char* arquivo;
    IdaEVolta idaEVolta;
    // What the writer's own rules write there besides what was read ("path=value"), each row saying why; the
    // documents of this system's own making have none.
    std::vector<std::string> regrasDoEscritor;
};

// The reader gives an address without a country Brazil (kept on purpose for the invoice import into a CT-e).
const std::vector<std::string> PaisDoEmitente = {"NFe/infNFe/emit/enderEmit/cPais=1058",
                                                 "NFe/infNFe/emit/enderEmit/xPais=BRASIL"};

const Fixture Fixtures[] = {
    {"cte/cte57.xml", Documento<PilhaCTe>, {}},
    {"cte/cte57_exterior.xml", Documento<PilhaCTe>, {}},
    {"cte/cteProc_fusos.xml", Documento<PilhaCTe>, {}},
    // Its wrapper carries a version of its own, which the writer computes; its key's check digit is wrong, but it is
    // signed, and the signed Id stays (with an alert); an interstate payer without registration gets the end state's
    // group.
    {"cte/cteProc_rodoviario.xml",
     Documento<PilhaCTe>,
     {"cteProc/@versao=3.00", "cteProc/CTe/infCte/imp/ICMSUFFim/pFCPUFFim=0.00",
      "cteProc/CTe/infCte/imp/ICMSUFFim/pICMSInter=0.00", "cteProc/CTe/infCte/imp/ICMSUFFim/pICMSUFFim=0.00",
      "cteProc/CTe/infCte/imp/ICMSUFFim/vBCUFFim=0.00", "cteProc/CTe/infCte/imp/ICMSUFFim/vFCPUFFim=0.00",
      "cteProc/CTe/infCte/imp/ICMSUFFim/vICMSUFFim=0.00", "cteProc/CTe/infCte/imp/ICMSUFFim/vICMSUFIni=0.00"}},
    // A company's passenger transport owes INSS; the modal's version is a required attribute the text lacks; a
    // carrier without chartering authorization is named by its state registration.
    {"cte/cteos67.xml",
     Documento<PilhaCTe>,
     {"CTeOS/infCte/imp/infTribFed/vINSS=0.00", "CTeOS/infCte/infCTeNorm/infModal/@versaoModal=3.00",
      "CTeOS/infCte/infCTeNorm/infModal/rodoOS/NroRegEstadual="}},
    // The foreign currency's name is a required element.
    {"cte/gtve64.xml", Documento<PilhaCTe>, {"GTVe/infCte/detGTV/infEspecie/xMoedaEstr="}},
    {"cte/eventoCTe_entrega.xml", EventoCTe, {}},
    {"nfe/nfe55.xml", Documento<PilhaNFe>, {}},
    {"nfe/nfeProc55.xml", Documento<PilhaNFe>, {}},
    {"nfe/nfeProc55_fusos.xml", Documento<PilhaNFe>, {}},
    {"nfe/evento110110_cce.xml", EventoNFe, {}},
    {"nfe/nfce65.xml", Documento<PilhaNFe>, PaisDoEmitente},
    // Unsigned, in homologation: the environment's texts replace the recipient's name and the first item's.
    {"nfe/nfce65_v310.xml",
     Documento<PilhaNFe>,
     {"NFe/infNFe/dest/xNome=NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL",
      "NFe/infNFe/det/prod/xProd=NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"}},
    // A layout 2.00 text the schema refuses: its ICMS50 goes out in the group of situations 40, 41 and 50, its IPI
    // without a situation group gets the exit's, the required PIS and COFINS groups are written, an ECF number is
    // padded to three digits; and it is unsigned, in homologation, with addresses without a country.
    {"nfe/nfe55_v200.xml",
     Documento<PilhaNFe>,
     {"NFe/infNFe/dest/enderDest/cPais=1058", "NFe/infNFe/dest/enderDest/xPais=BRASIL",
      "NFe/infNFe/dest/xNome=NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL",
      "NFe/infNFe/det/imposto/COFINS/COFINSAliq/CST=01", "NFe/infNFe/det/imposto/COFINS/COFINSAliq/pCOFINS=0.00",
      "NFe/infNFe/det/imposto/COFINS/COFINSAliq/vBC=0.00", "NFe/infNFe/det/imposto/COFINS/COFINSAliq/vCOFINS=0.00",
      "NFe/infNFe/det/imposto/ICMS/ICMS40/CST=50", "NFe/infNFe/det/imposto/ICMS/ICMS40/orig=0",
      "NFe/infNFe/det/imposto/IPI/IPINT/CST=53", "NFe/infNFe/det/imposto/PIS/PISAliq/CST=01",
      "NFe/infNFe/det/imposto/PIS/PISAliq/pPIS=0.00", "NFe/infNFe/det/imposto/PIS/PISAliq/vBC=0.00",
      "NFe/infNFe/det/imposto/PIS/PISAliq/vPIS=0.00", PaisDoEmitente[0], PaisDoEmitente[1],
      "NFe/infNFe/ide/NFref[3]/refECF/nECF=005"}},
};

std::string Linhas(const std::vector<std::string>& Itens) {
    std::string r;
    for (const std::string& i : Itens) r += i + "\n";
    return r;
}

}  // namespace

TEST(LeituraEscrita, NothingMovesNothingIsInvented) {
    for (const Fixture& f : Fixtures) {
        const std::string original = LerArquivoBytes(ArquivoDadosTeste(f.arquivo));
        for (const TTimeZoneConf& fuso : FusosDoEscritor()) {
            SCOPED_TRACE(std::string(f.arquivo) + ", time-zone mode " + std::to_string(fuso.GetModoDeteccao()));
            const std::string escrito = f.idaEVolta(original, fuso);
            ASSERT_FALSE(escrito.empty());
            EXPECT_EQ(DatasHoras(escrito), DatasHoras(original));
            EXPECT_EQ(Linhas(Inventados(original, escrito)), Linhas(f.regrasDoEscritor)) << escrito;
        }
    }
}

}  // namespace leitura_escrita_test
