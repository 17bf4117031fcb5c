// The services of the MDF-e component, one after the other, against the fake authority over real HTTPS with the
// A1 test certificate: a manifest built in code is authorized, listed as not closed, gets a driver and is closed;
// a second one is authorized and cancelled; the status is asked and the distribution brings back what the
// authority registered. All the component's folders lie under one temporary root, and nothing is written anywhere
// else.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ArquivosTeste.h"
#include "EsquemaFixture.h"
#include "MDFeFixture.h"
#include "Schemas.h"
#include "TestPaths.h"
#include "WebServicesFixture.h"
#include "Xmlsec1.h"
#include "fiscal/dfe/pcnRetDistDFeInt.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/ROZuMDFeWebServices_consulta.h"
#include "fiscal/mdfe/ROZuMDFeWebServices_distribuicao.h"
#include "fiscal/mdfe/pmdfeRetConsMDFeNaoEnc.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLClass.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"
#include "print/FerramentasPdf.h"

namespace rozu_mdfe_ponta_a_ponta_test {
using namespace mdfe;
using namespace mdfe_teste;

namespace {

namespace fs = std::filesystem;

constexpr const char* CNPJ = "12345678000195";

std::string Esquema(const std::string& Arquivo) { return std::string(EsquemasMDFe) + Arquivo; }

// Runs the test from a working folder of its own, so that a file written by a relative name shows up there.
class PastaDeTrabalho {
public:
    explicit PastaDeTrabalho(const std::string& Pasta) : anterior_(fs::current_path()) {
        fs::create_directories(Pasta);
        fs::current_path(Pasta);
    }
    ~PastaDeTrabalho() { fs::current_path(anterior_); }
    PastaDeTrabalho(const PastaDeTrabalho&) = delete;
    PastaDeTrabalho& operator=(const PastaDeTrabalho&) = delete;

private:
    fs::path anterior_;
};

struct PastasDoComponente {
    std::string Salvar, MDFe, Eventos, Download, Schemas, Config, PDF;
    std::vector<std::string> Todas() const { return {Salvar, MDFe, Eventos, Download, Schemas, Config, PDF}; }
};

PastasDoComponente Configurar(ComponenteServicosTeste& Teste, const std::string& Raiz,
                              const TFakeAuthority& Autoridade) {
    const PastasDoComponente pastas{Raiz + "/salvar/",  Raiz + "/mdfe/",   Raiz + "/eventos/", Raiz + "/download/",
                                    Raiz + "/schemas/", Raiz + "/config/", Raiz + "/pdf/"};
    fs::create_directories(pastas.Schemas);
    for (const auto& esquema : fs::directory_iterator(PastaSchemasMDFe()))
        fs::copy_file(esquema.path(), pastas.Schemas + esquema.path().filename().string());
    for (const auto& esquema : fs::directory_iterator(PastaCompartilhada() + "/schemas/PL_MDFeDistDFe_100"))
        if (esquema.path().filename().string().find("DistDFe") != std::string::npos)
            fs::copy_file(esquema.path(), pastas.Schemas + esquema.path().filename().string());

    Teste.Conectar(Autoridade);
    TConfiguracoesMDFe& config = Teste.Config();
    config.Arquivos().SetIniServicos(GravarServicosMDFeTeste(pastas.Config, Autoridade.Url("")));
    config.Arquivos().SetPathSchemas(pastas.Schemas);
    config.Arquivos().SetPathSalvar(pastas.Salvar);
    config.Arquivos().PathMDFe = pastas.MDFe;
    config.Arquivos().PathEvento = pastas.Eventos;
    config.Arquivos().DownloadDFe.PathDownload = pastas.Download;
    config.Arquivos().AdicionarLiteral = true;
    config.Geral().Salvar = true;
    config.WebServices().Salvar = true;
    config.WebServices().AguardarConsultaRet = 3000;
    config.WebServices().SetIntervaloTentativas(2000);
    return pastas;
}

bool Abaixo(const std::string& Arquivo, const std::string& Pasta) { return Arquivo.rfind(Pasta, 0) == 0; }

// The processed event the event service stored for the queued event, checked against its schema; its Id digits.
std::string EventoArmazenado(ComponenteServicosTeste& Teste, const PastasDoComponente& Pastas) {
    const TInfEventoCollectionItem& item = Teste.Componente.EventoMDFe().Evento[0];
    EXPECT_EQ(item.RetInfEvento.cStat, 135);
    const std::string& arquivo = item.RetInfEvento.NomeArquivo;
    EXPECT_TRUE(Abaixo(arquivo, Pastas.Eventos)) << arquivo;
    EXPECT_EQ(ErrosDeEsquema(LerArquivoBytes(arquivo), Esquema("procEventoMDFe_v3.00.xsd")), "");
    return SomenteDigitos(item.InfEvento.Id);
}

std::vector<std::string> NaoEncerrados(TROZuMDFe& Componente) {
    EXPECT_TRUE(Componente.ConsultarMDFeNaoEnc(CNPJ));
    std::vector<std::string> chaves;
    for (const auto& item : Componente.WebServices().ConsMDFeNaoEnc().InfMDFe()) chaves.push_back(item.chMDFe);
    return chaves;
}

}  // namespace

TEST(ROZuMDFePontaAPonta, EveryServiceAgainstTheAuthorityKeepsItsFilesInTheConfiguredFolders) {
    ComponenteServicosTeste teste("");
    TFakeAuthority autoridade;
    const std::string raiz = teste.Pasta + "/raiz";
    const PastaDeTrabalho trabalho(teste.Pasta + "/trabalho");
    const PastasDoComponente pastas = Configurar(teste, raiz, autoridade);
    TROZuMDFe& componente = teste.Componente;

    // 1. A road manifest carrying two CT-e keys is signed, validated, sent by batch and polled until authorized.
    Manifesto& primeiro = teste.NovoManifesto(401);
    primeiro.MDFe.Ide.tpAmb = taHomologacao;
    auto& segundoCTe = primeiro.MDFe.infDoc.infMunDescarga.Items(0).infCTe.New();
    segundoCTe.chCTe = MontarChaveAcesso(31, EncodeDate(2024, 3, 1), CNPJ, 1, 2, 1, 10000002, 57, -1);
    primeiro.MDFe.tot.qCTe = 2;
    ASSERT_TRUE(componente.Enviar(int64_t{1}, false, false));
    EXPECT_EQ(teste.Esperas, (std::vector<int>{3000, 2000, 2000}));
    ASSERT_TRUE(primeiro.Confirmado());
    EXPECT_EQ(primeiro.MDFe.procMDFe.cStat, 100);
    const std::string chave = primeiro.NumID();
    const std::string arquivoMDFe = primeiro.CalcularNomeArquivoCompleto();
    EXPECT_TRUE(Abaixo(arquivoMDFe, pastas.MDFe)) << arquivoMDFe;
    EXPECT_EQ(fs::path(arquivoMDFe).filename(), chave + "-mdfe.xml");
    const std::string processado = LerArquivoBytes(arquivoMDFe);
    EXPECT_NE(processado.find("<mdfeProc "), std::string::npos);
    EXPECT_EQ(ErrosDeEsquema(processado, Esquema("procMDFe_v3.00.xsd")), "");
    EXPECT_TRUE(Xmlsec1Aceita(processado, teste.Pasta, "http://www.portalfiscal.inf.br/mdfe:infMDFe"));
    // The real DAMDFE writes it as "<key>-mdfe.pdf": the key and the protocol in its text, the key's Code 128 and
    // the QR code's text in its barcodes.
    GarantirAplicacaoQt();
    TComServicoGravador servico;  // the report adapter sets the process's printer
    TROZuMDFeDAMDFeRL damdfe;
    damdfe.SetPathPDF(pastas.PDF);
    componente.SetDAMDFE(&damdfe);
    componente.Manifestos().ImprimirPDF();
    componente.SetDAMDFE(nullptr);
    const std::string pdf = pastas.PDF + chave + "-mdfe.pdf";
    ASSERT_TRUE(fs::exists(pdf)) << pdf;
    const std::string texto = TextoPdf(pdf);
    EXPECT_NE(SomenteDigitos(texto).find(chave), std::string::npos) << texto;
    EXPECT_NE(texto.find(primeiro.MDFe.procMDFe.nProt), std::string::npos) << texto;
    const std::string codigos = LerCodigos(RenderizarPagina(pdf, 1, 300, "ponta-a-ponta-damdfe"));
    EXPECT_NE(codigos.find(chave), std::string::npos) << codigos;
    EXPECT_FALSE(primeiro.MDFe.infMDFeSupl.qrCodMDFe.empty());
    EXPECT_NE(codigos.find(primeiro.MDFe.infMDFeSupl.qrCodMDFe), std::string::npos) << codigos;

    // 2. to 4. Listed as not closed; a driver is included and the manifest closed; no longer listed.
    EXPECT_EQ(NaoEncerrados(componente), std::vector<std::string>{chave});
    std::vector<std::string> eventos;
    for (TpcnTpEvento tipo : {teInclusaoCondutor, teEncerramento}) {
        EventoNaFila(componente, tipo).chMDFe = chave;
        ASSERT_TRUE(componente.EnviarEvento(2));
        eventos.push_back(EventoArmazenado(teste, pastas));
    }
    EXPECT_TRUE(NaoEncerrados(componente).empty());

    // 5. A second manifest is sent synchronously and authorized, then cancelled.
    componente.Manifestos().Clear();
    Manifesto& segundo = teste.NovoManifesto(402);
    segundo.MDFe.Ide.tpAmb = taHomologacao;
    ASSERT_TRUE(componente.Enviar(int64_t{3}, false, true));
    ASSERT_TRUE(segundo.Confirmado());
    const std::string chaveCancelada = segundo.NumID();
    ASSERT_TRUE(componente.Cancelamento("Manifesto emitido em duplicidade", 4));
    eventos.push_back(EventoArmazenado(teste, pastas));
    EXPECT_EQ(eventos.back(), "110111" + chaveCancelada + "01");
    ASSERT_TRUE(componente.Consultar(chaveCancelada));
    EXPECT_EQ(componente.WebServices().Consulta().cStat(), 101);

    // 6. The status, and the distribution brings back both manifests and the three events.
    TMDFeStatusServico& status = componente.WebServices().StatusServico();
    ASSERT_TRUE(status.Executar()) << status.Msg;
    EXPECT_EQ(status.cStat(), 107);
    ASSERT_TRUE(componente.DistribuicaoDFePorUltNSU(CNPJ, "0"));
    const TDistribuicaoDFe& distribuicao = componente.WebServices().DistribuicaoDFe();
    EXPECT_EQ(ErrosDeEsquema(distribuicao.RetWS, "PL_MDFeDistDFe_100/retDistDFeInt_v1.00.xsd"), "");
    EXPECT_EQ(distribuicao.ListaArqs().Linhas(),
              (std::vector<std::string>{chave + "-mdfe.xml", eventos[0] + "-procEventoMDFe.xml",
                                        eventos[1] + "-procEventoMDFe.xml", chaveCancelada + "-mdfe.xml",
                                        eventos[2] + "-procEventoMDFe.xml"}));
    for (const TdocZipCollectionItem& item : distribuicao.retDistDFeInt().docZip) {
        EXPECT_TRUE(Abaixo(item.NomeArq, pastas.Download)) << item.NomeArq;
        const bool manifesto = item.schema == schprocMDFe;
        EXPECT_EQ(ErrosDeEsquema(LerArquivoBytes(item.NomeArq),
                                 Esquema(manifesto ? "procMDFe_v3.00.xsd" : "procEventoMDFe_v3.00.xsd")),
                  "")
            << item.NomeArq;
    }

    // 7. Every file written lies in a configured folder; the working folder stays empty.
    for (const std::string& arquivo : ArquivosAbaixo(raiz)) {
        bool configurada = false;
        for (const std::string& pasta : pastas.Todas()) configurada = configurada || Abaixo(arquivo, pasta);
        EXPECT_TRUE(configurada) << arquivo;
    }
    for (const std::string& pasta : {pastas.Salvar, pastas.MDFe, pastas.Eventos, pastas.Download})
        EXPECT_FALSE(ArquivosAbaixo(pasta).empty()) << pasta;
    EXPECT_EQ(ArquivosAbaixo(fs::current_path().string()), std::vector<std::string>{});
    EXPECT_EQ(componente.Status(), stMDFeIdle);
}

}  // namespace rozu_mdfe_ponta_a_ponta_test
