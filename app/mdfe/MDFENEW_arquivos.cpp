// The desk's file tools: a sent manifest's XML reloaded into the tables, its reprint, the copy of its CT-e files,
// the national portal's pages, the tag view and the cleanup of the service files.

#include <filesystem>
#include <string>
#include <vector>

#include <QPlainTextEdit>

#include "app/base/ArquivosCTeEmitido.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/Arredondamento.h"
#include "app/base/LimpezaArquivos.h"
#include "app/base/ListasArquivos.h"
#include "app/base/NavegadorSistema.h"
#include "app/base/PortaisConsulta.h"
#include "app/base/Prompter.h"
#include "app/base/RotinasGerais.h"
#include "app/base/TextoQt.h"
#include "app/dados/module.h"
#include "app/mdfe/ArquivosMdfe.h"
#include "app/mdfe/MDFENEW.h"
#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/ROZuMDFeDAMDFeClass.h"
#include "fiscal/xml/XmlComentarios.h"
#include "platform/ini/IniFiles.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr const char* FiltroManifestos =
    "Arquivos MDFE (*-mdfe.xml)|*-mdfe.XML|Arquivos XML (*.XML)|*.XML|Todos os Arquivos (*.*)|*.*";

// The key is a CT-e file name only as its 44 digits, the number only as digits.
bool NomeiaArquivos(const std::string& Chave, const std::string& Nf) {
    return Chave.size() == 44 && SomenteDigitos(Chave) == Chave && !Nf.empty() && SomenteDigitos(Nf) == Nf;
}

// Copies Origem to Destino unless Destino exists; a failure is silent.
void CopiarSemSobrescrever(const std::string& Origem, const std::string& Destino) {
    std::error_code erro;
    std::filesystem::copy_file(Origem, Destino, std::filesystem::copy_options::skip_existing, erro);
}

// The tags the tag view shows, in order, then the CT-e key of the first document.
constexpr const char* Tags[] = {"cUF",         "tpAmb", "tpEmi", "mod",   "serie",  "nMDF",   "UFIni",       "UFFim",
                                "xMunCarrega", "UFPer", "CNPJ",  "xNome", "vCarga", "qCarga", "xMunDescarga"};

// The header row of the manifest's number (a new one when there is none), then its route, loading and unloading
// cities, document lines and vehicle replaced by the file's. Every statement runs through Conexao, inside the
// caller's transaction.
void GravarManifestoCarregado(TConexaoBanco& Conexao, const mdfe::TMDFe& M) {
    const QString numero = Q(std::to_string(M.Ide.nMDF));
    const auto achado =
        Conexao.Consultar("SELECT `id` FROM `mdfe` WHERE `nummdfe` = ? ORDER BY `id` LIMIT 1", {numero});
    QVariant id;
    if (achado.empty()) {
        Conexao.Executar("INSERT INTO `mdfe` (`nummdfe`) VALUES (?)", {numero});
        id = QVariant::fromValue(Conexao.UltimoIdInserido());
    } else {
        id = achado[0][0];
    }
    // The cargo value as "Gravar" keeps it: to the cent.
    const double valor = ArredondaR2(M.tot.vCarga);
    Conexao.Executar(
        "UPDATE `mdfe` SET `enviado` = 1, `tipoemitente` = ?, `modelo` = ?, `serie` = ?, `nummdfe` = ?, "
        "`modalidade` = 'moRodoviario', `formaemissao` = 'Normal', `ufcarga` = ?, `ufdescarga` = ?, "
        "`chave_acesso` = ?, `protocolo` = ?, `pesobruto` = ?, `nf1a` = ? WHERE `id` = ?",
        {M.Ide.tpEmit == mdfe::teTransportadora ? "Transportadora" : "TranspCargaPropria", Q(M.Ide.modelo),
         Q(std::to_string(M.Ide.serie)), numero, Q(M.Ide.UFIni), Q(M.Ide.UFFim), Q(M.procMDFe.chMDFe),
         Q(M.procMDFe.nProt), Q(DecimalParaTexto(M.tot.qCarga, ',')), QVariant::fromValue(valor), id});

    Conexao.Executar("DELETE FROM `mdfe_uf_percurso` WHERE `num_mdfe` = ?", {numero});
    for (int i = 0; i < M.Ide.infPercurso.Count(); ++i)
        Conexao.Executar("INSERT INTO `mdfe_uf_percurso` (`num_mdfe`, `uf`) VALUES (?, ?)",
                         {numero, Q(M.Ide.infPercurso[i].UFPer)});

    // Reloading the same file again must not repeat the cities.
    for (const char* tabela : {"mdfe_nfs", "mdfe_mun_descarga", "mdfe_localcarga"})
        Conexao.Executar("DELETE FROM `" + std::string(tabela) + "` WHERE `nummdfe` = ?", {numero});
    for (int i = 0; i < M.infDoc.infMunDescarga.Count(); ++i) {
        const mdfe::TinfMunDescargaCollectionItem& cidade = M.infDoc.infMunDescarga[i];
        const QString nome = Q(cidade.xMunDescarga);
        Conexao.Executar("INSERT INTO `mdfe_mun_descarga` (`nummdfe`, `CODMUN`, `municipio`) VALUES (?, ?, ?)",
                         {numero, Q(std::to_string(cidade.cMunDescarga)), nome});
        const std::string linha =
            "INSERT INTO `mdfe_nfs` (`nummdfe`, `DESCARGA`, `UFDESCARGA`, `chave`, `nf`, "
            "`PESOB`) VALUES (?, ?, ?, ?, ?, '0')";
        for (int n = 0; n < cidade.infNFe.Count(); ++n)
            Conexao.Executar(linha, {numero, nome, Q(M.Ide.UFFim), Q(cidade.infNFe[n].chNFe),
                                     Q(NumeroDaChave(cidade.infNFe[n].chNFe))});
        for (int c = 0; c < cidade.infCTe.Count(); ++c)
            Conexao.Executar(
                linha, {numero, nome, QVariant(), Q(cidade.infCTe[c].chCTe), Q(NumeroDaChave(cidade.infCTe[c].chCTe))});
    }
    if (M.Ide.infMunCarrega.Count() > 0)
        Conexao.Executar(
            "INSERT INTO `mdfe_localcarga` (`nummdfe`, `CODMUN`, `municipio`) VALUES (?, ?, ?)",
            {numero, Q(std::to_string(M.Ide.infMunCarrega[0].cMunCarrega)), Q(M.Ide.infMunCarrega[0].xMunCarrega)});

    // The vehicle: the manifest's first row, or a new one.
    const mdfe::TveicTracao& veiculo = M.rodo.veicTracao;
    const auto existente =
        Conexao.Consultar("SELECT `id` FROM `mdfe_veiculo` WHERE `num_mdfe` = ? ORDER BY `id` LIMIT 1", {numero});
    if (existente.empty()) Conexao.Executar("INSERT INTO `mdfe_veiculo` (`num_mdfe`) VALUES (?)", {numero});
    const QVariant idVeiculo = existente.empty() ? QVariant::fromValue(Conexao.UltimoIdInserido()) : existente[0][0];
    const bool comCondutor = veiculo.condutor.Count() > 0;
    Conexao.Executar(
        "UPDATE `mdfe_veiculo` SET `rntrc` = ?, `placa` = ?, `tara` = ?, `capacidadekg` = ?, "
        "`capacidadem3` = ?, `uf` = ?, `cpfcondutor` = ?, `nomecondutor` = ? WHERE `id` = ?",
        {Q(M.rodo.RNTRC.empty() ? M.rodo.infANTT.RNTRC : M.rodo.RNTRC), Q(veiculo.placa),
         Q(std::to_string(veiculo.tara)), Q(std::to_string(veiculo.capKG)), Q(std::to_string(veiculo.capM3)),
         Q(veiculo.UF), comCondutor ? Q(veiculo.condutor[0].CPF) : QVariant(),
         comCondutor ? Q(veiculo.condutor[0].xNome) : QVariant(), idVeiculo});
}

}  // namespace

void TFRMMDFENEW::CarregarManifesto() {
    const auto arquivo = Prompter().AbrirArquivo("Selecione a NFE", sessao_.Pastas().MDFe, FiltroManifestos, "");
    if (!arquivo) return;
    const mdfe::Manifesto& manifesto = CarregarArquivoMdfe(ROZuMDFe1(), *arquivo);
    DescartarIniciadas();
    EmTransacaoMdfe([&] { GravarManifestoCarregado(sessao_.Modulo.zconection_talvi, manifesto.MDFe); });
    Reler();
    TDataSet& mdfe = Aberto("tblmdfe");
    mdfe.Locate("nummdfe", {Q(std::to_string(manifesto.MDFe.Ide.nMDF))});
}

// The PDF is named after the file's own number; the key names files only as its 44 digits.
void TFRMMDFENEW::ReimprimirMdfe() {
    Prompter().Mensagem(
        "Para reimprimir o Manifesto é necessario fazer download do xml no site do MDFE e baixar nos downloads");
    if (Prompter().Confirmar("Fazer download do xml ?")) BaixarNoPortal();
    AplicarConfiguracao();
    const TPastasEmpresa pastas = sessao_.Pastas();
    mdfe::TROZuMDFeDAMDFeClass& damdfe = ROZuMDFe1().DAMDFEAssociado();
    damdfe.SetPathPDF(pastas.MDFe);
    const auto arquivo = Prompter().AbrirArquivo(
        "Selecione o MDFe", pastas.MDFe,
        "Arquivos MDFe (*.xml)|*.xml|Arquivos XML (*.xml)|*.xml|Todos os Arquivos (*.*)|*.*", "xml");
    if (!arquivo) return;
    mdfe::Manifesto& manifesto = CarregarArquivoMdfe(ROZuMDFe1(), *arquivo);
    const std::string chave = ChaveDoManifesto(manifesto);
    mdfe::TManifestos& manifestos = ROZuMDFe1().Manifestos();
    manifestos.Imprimir();
    Prompter().Mensagem(chave);
    manifestos.ImprimirPDF();
    NomearPDFPeloNumero(damdfe.GetArquivoPDF(), pastas.MDFe, "MDFE " + std::to_string(manifesto.MDFe.Ide.nMDF));
    const TIniEstacao nota(TArquivoEstacao::Nota);
    if (!TransferenciaLigada(nota.Ler(chave::Transferirxml))) return;
    try {
        CopiarXMLParaAverbacao(pastas.MDFe, chave, nota.Ler(chave::CAMINHOTRANSFXML), "-mdfe.xml");
    } catch (const EROZuException&) {
        Prompter().Mensagem("falha enviando mdfe para averbacao");
    }
}

// Lines whose key or number could name a file outside the CT-e folder are skipped and listed.
void TFRMMDFENEW::CopiarCtes() {
    const std::string pasta = CaminhoComBarra(sessao_.Pastas().CTe);
    const std::string copia = pasta + "copia/";
    std::error_code erro;
    std::filesystem::create_directories(copia, erro);
    TDataSet& nfs = Aberto("tblmdfe_nfs");
    for (nfs.First(); !nfs.Eof(); nfs.Next()) {
        const std::string chave = nfs.FieldByName("chave").AsString();
        const std::string nf = nfs.FieldByName("nf").AsString();
        if (!NomeiaArquivos(chave, nf)) {
            MemoDados->appendPlainText(Q("Copia Ctes: linha ignorada, chave \"" + chave + "\" nf \"" + nf + "\""));
            continue;
        }
        CopiarSemSobrescrever(ArquivoNaPasta(pasta, chave + "-cte.xml"), copia + chave + "-cte.xml");
        CopiarSemSobrescrever(ArquivoNaPasta(pasta, nf + ".pdf"), copia + nf + ".PDF");
    }
    nfs.First();
}

void TFRMMDFENEW::ConsultarPortal() {
    AbrirEndereco(EnderecoPortal(TPortalConsulta::MDFeConsulta, TMemIniFile(sessao_.ArquivoConfiguracao)));
}

void TFRMMDFENEW::BaixarNoPortal() {
    AbrirEndereco(EnderecoPortal(TPortalConsulta::MDFeDownload, TMemIniFile(sessao_.ArquivoConfiguracao)));
}

void TFRMMDFENEW::MostrarTags() {
    const auto arquivo = Prompter().AbrirArquivo("Selecione a NFE", sessao_.Pastas().MDFe, FiltroManifestos, "");
    if (!arquivo) return;
    const std::string xml = LerArquivoXMLExterno(*arquivo);
    VerificarXMLExterno(xml, *arquivo);
    MemoTags->appendPlainText(Q(xml + "\n\n"));
    // Searched as the readers search it: end tags with blanks before their ">" found, comments passed over.
    const std::string texto = RetirarComentariosXML(MemoTags->toPlainText().toStdString());
    const std::string traco(48, '-');
    const auto linha = [&](const std::string& Inicio, const std::string& Fim) {
        MemoTags->appendPlainText(Q(TextoEntre(texto, Inicio, Fim)));
        MemoTags->appendPlainText(Q(traco));
    };
    for (const char* tag : Tags) linha("<" + std::string(tag) + ">", "</" + std::string(tag) + ">");
    linha("<infCTe><chCTe>", "</chCTe>");
}

void TFRMMDFENEW::LimparServicos() { LimparArquivos(sessao_.Pastas().MDFe, TLimpezaArquivos::Oculta); }
