#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "app/base/ArquivoDoRegistroCTe.h"
#include "app/base/ArquivosCTeEmitido.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/AutorizacaoGuardadaCTe.h"
#include "app/base/ComponentesFiscais.h"
#include "app/base/DesfechoCTe.h"
#include "app/base/EmailsEmissaoCTe.h"
#include "app/base/FabricaControles.h"
#include "app/base/LinhaQuebravel.h"
#include "app/base/ListasArquivos.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/Prompter.h"
#include "app/base/RespostaGravadaCTe.h"
#include "app/base/RotinasGerais.h"
#include "app/base/ServicoChaveCTe.h"
#include "app/base/TarefaFiscal.h"
#include "app/cte/nota.h"
#include "app/cte/registro/ReimpressaoCTe.h"
#include "app/dados/ChaveAcesso.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTeWebServices_consulta.h"
#include "fiscal/dfe/ListaDocumentos.h"
#include "fiscal/dfe/pcnRetConsReciDFe.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

// "REIMPRIMIR" and "Enviar Email" of the CTES tab: a CT-e issued before is queried, printed and recorded again,
// and its files mailed again.

namespace {

// The receipt of the lot that authorized the CT-e: the saved receipt reply of the folder ("<receipt>-pro-rec.xml")
// whose protocol names the key as authorized; empty when none does.
std::string ReciboDoDocumento(const std::string& Pasta, const std::string& Chave) {
    for (const std::string& nome : ArquivosDaPasta(Pasta, "*-pro-rec.xml")) {
        TRetConsReciDFe retorno("CTe");
        try {
            retorno.Leitor.Arquivo = LerArquivoTexto(Pasta + nome);
        } catch (const EInOutError&) {
            continue;
        }
        if (!retorno.LerXML()) continue;
        for (const TProtDFeCollectionItem& p : retorno.ProtDFe)
            if (p.chDFe == Chave && cte::TROZuCTe::cStatConfirmado(p.cStat)) return retorno.nRec;
    }
    return "";
}

// The document loaded and queried, as the authority's answer tells of it.
TDocumentoReimpresso DocumentoConsultado(cte::TROZuCTe& CTe, const std::string& PastaCTe) {
    const cte::Conhecimento& documento = CTe.Conhecimentos().Items(0);
    const cte::TCTeConsulta& consulta = CTe.WebServices().Consulta();
    const cte::TProcCTe& autorizacao = consulta.protCTe();
    TDocumentoReimpresso d;
    d.Chave = documento.NumID();
    d.Ambiente = consulta.TpAmb();
    d.cStat = autorizacao.cStat != 0 ? autorizacao.cStat : consulta.cStat();
    d.xMotivo = autorizacao.cStat != 0 ? autorizacao.xMotivo : consulta.XMotivo();
    const TDesfechoCTe desfecho = DesfechoCTe(autorizacao.cStat, autorizacao.nProt);
    if (consulta.Respondida() && desfecho != TDesfechoCTe::Nenhum && SomenteDigitos(autorizacao.chCTe) == d.Chave) {
        d.Protocolo = ChaveLida(autorizacao.nProt);
        d.Denegado = desfecho == TDesfechoCTe::Denegado;
    }
    d.Recibo = ReciboDoDocumento(PastaCTe, d.Chave);
    return d;
}

}  // namespace

void Tfrmnota::MontarBotoesReimpressao() {
    painelBotoesFiscais->addWidget(
        MontarBotao({&Tfrmnota::BitBtn14, "BitBtn14", "REIMPRIMIR", &Tfrmnota::BitBtn14Click}, paginaCtes));
    painelBotoesFiscais->addWidget(
        MontarBotao({&Tfrmnota::bitbtn11, "bitbtn11", "Enviar Email", &Tfrmnota::BitBtn11Click}, paginaCtes));
    Label38 = RotuloPortal("Label38", "CONSULTAR NFE SEFAZ", &Tfrmnota::Label38Click, paginaCtes);
    painelBotoesFiscais->addWidget(Label38);
}

// The file's first CT-e alone is read and reprinted. The query runs on the fiscal runner, writing no document file
// (what it keeps is decided with the record); the record, printing and the questions follow on the GUI thread.
void Tfrmnota::BitBtn14Click() {
    const TPastasEmpresa pastas = PastasEmpresa(BancoEmpresa());
    const std::optional<std::string> arquivo = Prompter().AbrirArquivo("Selecione a CTE", pastas.Empresa, "", "");
    if (!arquivo) return;
    cte::TConhecimentos& lista = ROZuCTe1().Conhecimentos();
    lista.Clear();
    if (!lista.LoadFromFile(*arquivo, false, 1)) throw EROZuException("Nenhum CT-e foi lido de " + *arquivo);
    ConferirAssinaturasCarregadas(lista);
    ExecutarTarefaFiscal(
        "REIMPRIMIR",
        [this](TContextoTarefa&) {
            bool& salvar = ROZuCTe1().Configuracoes().Arquivos().Salvar;
            const bool salvava = salvar;
            salvar = false;
            try {
                ConsultarPelaChave(ROZuCTe1());
            } catch (...) {
                salvar = salvava;
                throw;
            }
            salvar = salvava;
        },
        [this, pastas] { ConcluirReimpressao(pastas); });
}

// The record is completed only from its own document (ConcluirRegistroReimpresso), which is then kept on disk where
// no answer is kept already, and its PDF takes the record's number. Another document is printed all the same, its
// PDF apart in the CT-e folder's REIMPRESSAO, and the clerk is told which CT-e it is.
void Tfrmnota::ConcluirReimpressao(const TPastasEmpresa& Pastas) {
    cte::TConhecimentos& lista = ROZuCTe1().Conhecimentos();
    const std::string pasta = CaminhoComBarra(Pastas.CTe);
    TDataSet& nota = modulo_.DataSet("tblnota");
    const TDocumentoReimpresso documento = DocumentoConsultado(ROZuCTe1(), pasta);
    const TReimpressaoDecidida decisao = ConcluirRegistroReimpresso(modulo_, nota, AmbienteEscolhido(), documento,
                                                                    [&lista] { GuardarCTeProcessado(lista.Items(0)); });
    // What is typed stays in the window, checked at its save against the record as now stored.
    if (decisao.DoRegistro) MostrarColunasGravadas(nota, ColunasRespostaCTe);

    const std::string pastaPDF = decisao.DoRegistro ? Pastas.DACTE : pasta + "REIMPRESSAO";
    std::error_code erro;
    std::filesystem::create_directories(pastaPDF, erro);
    cte::TROZuCTeDACTEClass* dacte = ROZuCTe1().DACTE();
    dacte->SetPathPDF(pastaPDF);
    try {
        lista.Imprimir();
        lista.ImprimirPDF();
    } catch (...) {
        dacte->SetPathPDF(Pastas.DACTE);
        throw;
    }
    dacte->SetPathPDF(Pastas.DACTE);
    if (!decisao.DoRegistro) {
        Prompter().Mensagem(decisao.Recusa + " O PDF está em " + dacte->GetArquivoPDF() + ".");
        return;
    }
    NomearPDFPeloNumero(dacte->GetArquivoPDF(), pasta, decisao.Numero);
    if (!decisao.Aviso.empty()) Prompter().Mensagem(decisao.Aviso);
    // A denied CT-e is no transport to insure.
    if (documento.Denegado) {
        Prompter().Mensagem("A SEFAZ denegou o uso do CT-e " + decisao.Numero + " (chave " + documento.Chave +
                            ", protocolo " + documento.Protocolo + ": " + std::to_string(documento.cStat) + " - " +
                            documento.xMotivo + "): o registro foi marcado com o uso denegado.");
        return;
    }

    if (!Prompter().Confirmar("DESEJA REENVIAR XML PARA AVERBACAO?")) return;
    TIniEstacao ini(TArquivoEstacao::Nota);
    caminhoTransfXml = ini.Ler(chave::CAMINHOTRANSFXML, caminhoTransfXml);
    transferirXml = ini.Ler(chave::Transferirxml, transferirXml);
    if (TransferenciaLigada(transferirXml)) {
        try {
            CopiarXMLParaAverbacao(pasta, decisao.Chave, caminhoTransfXml, "-cte.xml");
        } catch (const EROZuException&) {
            Prompter().Mensagem("Falha ao enviar arquivo para averbacao");
        }
    }
    btlimpa->click();
}

// The messages and the insurer, client and copy mails go as the issue sends them (EmailsEmissaoCTe.h), on the
// fiscal runner; the client mail carries the PDF too.
void Tfrmnota::BitBtn11Click() {
    const TOpcoesEmailsEmissao opcoes = OpcoesEmailsCTe();
    const bool seguradoras =
        opcoes.Seguradoras && std::any_of(opcoes.EmailsSeguradora.begin(), opcoes.EmailsSeguradora.end(),
                                          [](const std::string& e) { return !e.empty(); });
    if (!seguradoras && opcoes.EmailAtivo != "S" && !opcoes.Copia) {
        if (opcoes.EmailAtivo.empty()) Prompter().Mensagem("Necessario configurar CONFIG.INI  emailativo=S");
        return;
    }
    TDadosEmailCTe dados = DadosEmailCTe();
    dados.Reenvio = true;
    dados.XML = ArquivoCTeAutorizado(dados.Pasta, dados.Chave, AmbienteEscolhido());
    const TServidorEmail servidor = ServidorEmail();
    // The worker sends with a copy of the window's sender whose events run the window's handlers.
    auto mail = std::make_shared<TROZuMail>();
    mail->Assign(ROZuMail());
    RelayarEventosEmail(*mail, ROZuMail());
    ExecutarTarefaFiscal(
        "Enviar Email",
        [mail, memo = QPointer<QPlainTextEdit>(MemoResp), dados, servidor, opcoes](TContextoTarefa& Contexto) {
            const TMemoEmail linhas{[&Contexto, memo] {
                                        Contexto.NaJanela([memo] {
                                            if (memo) memo->clear();
                                        });
                                    },
                                    [&Contexto, memo](const std::string& Linha) {
                                        Contexto.NaJanela([memo, &Linha] {
                                            if (memo) memo->appendPlainText(QString::fromStdString(Linha));
                                        });
                                    }};
            EnviarEmailsEmissaoCTe(*mail, servidor, dados, opcoes, linhas, [&Contexto](const std::string& Texto) {
                Contexto.NaJanela([&Texto] { Prompter().Mensagem(Texto); });
            });
        },
        {});
}
