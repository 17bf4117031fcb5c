// The IMPORTAR CTE operations and the CT-e loader of the CTES tab: CT-e XML files become CT-e records, and the
// records' keys, invoice lines and line dates are repaired from the files.
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QDate>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include "app/base/ArquivoDoRegistroCTe.h"
#include "app/base/EdicoesPendentes.h"
#include "app/base/GravacoesCTe.h"
#include "app/base/ListasArquivos.h"
#include "app/base/NumeroInutilizadoCTe.h"
#include "app/base/Prompter.h"
#include "app/base/RespostaGravadaCTe.h"
#include "app/base/RotinasGerais.h"
#include "app/cte/importacao/ImportacaoCTe.h"
#include "app/cte/nota.h"
#include "app/cte/notaGravacao.h"
#include "app/cte/registro/DerivacaoCTe.h"
#include "app/dados/EnviosCTe.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "app/dados/SerieDocumento.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/dfe/ListaDocumentos.h"
#include "platform/rtl/DateTime.h"

using cte::TCTe;

namespace {

// What a document without the authority's answer would change of a record, for its refusal.
const TMudancaDocumentoCTe SemAutorizacao = {
    "o que o arquivo, que não traz a autorização da SEFAZ, mudaria nele (remetente, valores e notas fiscais)"};
// What "Nfs por CTE" would change of a record, for its refusal.
const TMudancaDocumentoCTe CompletaNotas = {"as notas fiscais que ele transporta, que o arquivo completaria,", true};

// The records holding the document's number, read under the numbers' lock inside the document's transaction (before
// any record is locked), so that no other station gives the number to another record until it ends.
std::vector<TDonoNumero> DonosDoDocumento(TConexaoBanco& Conexao, const TCTe& CTe) {
    TravarNumerosCTe(Conexao);
    return DonosDoNumero(Conexao, NumeroCTe(CTe));
}

// The record among Donos of the document's series (SerieDocumento.h); null when none is.
const TDonoNumero* DaSerie(const std::vector<TDonoNumero>& Donos, const TCTe& CTe) {
    for (const TDonoNumero& d : Donos)
        if (NumeroSerie(d.Serie) == CTe.ide.serie) return &d;
    return nullptr;
}

// A number belongs to one record: the document goes into Registro (null: a new record) only when no other record
// holds its number; nothing is written otherwise.
void RecusarNumeroDeOutro(const std::vector<TDonoNumero>& Donos, const QVariant& Registro) {
    if (const TDonoNumero* outro = OutroDono(Donos, Registro))
        throw ENumeroDeOutroCTe(TextoNumeroDeOutro(*outro) + ".");
}

// The key of the record of the document's number and series when it is the only one holding the number (read as
// DonosDoDocumento reads it); nothing when none holds it. ENumeroDeOutroCTe when another record does.
std::optional<QVariant> RegistroDoDocumento(TConexaoBanco& Conexao, const TCTe& CTe) {
    const std::vector<TDonoNumero> donos = DonosDoDocumento(Conexao, CTe);
    if (donos.empty()) return std::nullopt;
    const TDonoNumero* daSerie = DaSerie(donos, CTe);
    RecusarNumeroDeOutro(donos, daSerie ? daSerie->Registro : QVariant());
    return daSerie ? std::optional<QVariant>(daSerie->Registro) : std::nullopt;
}

// What a batch wrote: the record, and the total the authority authorized when the file carried its authorization.
struct TCarregado {
    QVariant Registro;
    std::optional<double> TotalAutorizado;
};

// What the import operations share: the record and line datasets, the CT-e component's document list and the
// CTES tab's progress gauge. Their writes are checked as any save of the records, but for a file's write of the
// document whose answer of the authority it carries into its own record (Gravar).
class TImportacao {
public:
    explicit TImportacao(Tfrmnota& Janela)
        : janela_(Janela),
          nota_(Janela.Modulo().DataSet("tblnota")),
          itens_(Janela.Modulo().DataSet("tblitensnota")),
          conexao_(Janela.Modulo().zconection_talvi) {}

    TDataSet& Nota() { return nota_; }
    TDataSet& Itens() { return itens_; }

    // Both datasets open, with the edits pending in them posted.
    void Abrir() {
        nota_.Open();
        nota_.CheckBrowseMode();
        itens_.Open();
        itens_.CheckBrowseMode();
    }

    // Reads the file's first document alone into the CT-e component's document list, emptied first, and returns it.
    const TCTe& Ler(const std::string& Caminho) {
        cte::TConhecimentos& lista = janela_.ROZuCTe1().Conhecimentos();
        lista.Clear();
        lista.LoadFromFile(Caminho, false, 1);
        if (lista.Count() == 0) throw EImportacaoCTe("Nenhum CT-e encontrado no arquivo.");
        ConferirAssinaturasCarregadas(lista);
        return lista.Items(0).CTe;
    }

    // Reads the file and runs Escrita on its document in a transaction of its own. A failure rolls the
    // transaction back, drops the rows left pending, reads the records again and passes on.
    void Carregar(const std::string& Caminho, const std::function<void(const TCTe&)>& Escrita) {
        try {
            const TCTe& documento = Ler(Caminho);
            Progresso(15);
            conexao_.StartTransaction();
            Escrita(documento);
            conexao_.Commit();
        } catch (const std::exception&) {
            if (conexao_.EmTransacao()) Tentar([&] { conexao_.Rollback(); });
            Tentar([&] { itens_.Cancel(); });
            Tentar([&] { nota_.Cancel(); });
            Tentar([&] {
                if (nota_.Active()) nota_.Refresh();
            });
            throw;
        }
    }

    // Carregar, a failure passed on naming the file.
    void Documento(const std::string& Caminho, const std::string& Nome,
                   const std::function<void(const TCTe&)>& Escrita) {
        try {
            Carregar(Caminho, Escrita);
        } catch (const ENumeroDeOutroCTe& e) {
            throw ENumeroDeOutroCTe(NaoCarregado(Nome, e.what()));
        } catch (const std::exception& e) {
            throw EImportacaoCTe("Arquivo " + Nome + ": " + e.what());
        }
    }

    // Every file of the file list through Carregar, in list order: one that cannot be loaded leaves nothing of
    // itself, is listed in ListBox1 with its reason and the others go on. Returns how many were not loaded.
    int CadaArquivoListando(const std::function<void(const TCTe&)>& Escrita) {
        const std::string pasta = janela_.FileListBox1->Pasta();
        int recusados = 0;
        for (const std::string& nome : janela_.FileListBox1->Itens()) {
            try {
                Carregar(pasta + nome, Escrita);
            } catch (const std::exception& e) {
                ++recusados;
                Listar(NaoCarregado(nome, e.what()));
            }
        }
        return recusados;
    }

    void Listar(const std::string& Linha) { janela_.ListBox1->addItem(QString::fromStdString(Linha)); }

    static std::string NaoCarregado(const std::string& Nome, const std::string& Motivo) {
        return "Arquivo " + Nome + " não foi carregado: " + Motivo;
    }

    // The file chosen in the open dialog, or nothing when it is cancelled.
    std::optional<std::string> Escolher() {
        return Prompter().AbrirArquivo("Selecione o CT-e", janela_.FileListBox1->Pasta(), "Arquivos XML|*.xml", "xml");
    }

    // Writes the document as Carregador does: into the record shown (RegistroAtual), into the record of the same
    // number and series or else a new one (LoteComConsulta), or into a new record; never while another record holds
    // its number (ENumeroDeOutroCTe); into a stored record only as ConferirDoRegistro allows; then its new invoice
    // line, unless the record holds a line of the document's NF-e already (a batch loaded again after a run cut
    // short, the record's own file loaded into it): that one is counted in JaPresentes. A document with the
    // authority's answer records it as every answer is recorded (GravarRespostaCTe, RespostaGravadaCTe.h), into a
    // stored record before its document is written, into a new one after; a record that keeps a cancellation takes
    // nothing of the file, and a refusal of the other status writes nothing. Any other document is checked as any
    // save. Returns the record's key (null when nothing was written into it) and adds its number to ListBox1, with
    // what the answer says of the record, or what the document's status records when it records nothing.
    TCarregado Gravar(const TCTe& CTe, TCarregadorCTe Carregador) {
        const std::vector<TDonoNumero> donos = DonosDoDocumento(conexao_, CTe);
        const TDonoNumero* daSerie = Carregador == TCarregadorCTe::LoteComConsulta ? DaSerie(donos, CTe) : nullptr;
        const bool existente = daSerie && nota_.Locate("INDEX", {daSerie->Registro});
        const bool atualGravado = Carregador == TCarregadorCTe::RegistroAtual && nota_.Active() && !nota_.IsEmpty() &&
                                  nota_.State() != TDataSetState::dsInsert;
        RecusarNumeroDeOutro(donos, existente      ? daSerie->Registro
                                    : atualGravado ? nota_.FieldByName("INDEX").Value()
                                                   : QVariant());
        const std::optional<TAutorizacaoDoArquivo> resposta = RespostaDoArquivo(CTe);
        const bool gravado = existente || atualGravado;
        if (gravado) ConferirDoRegistro(resposta);
        std::optional<TRespostaGravada> respondida;
        if (resposta && gravado) {
            respondida = GravarResposta(CTe, *resposta);
            if (respondida->CanceladaDepois) {
                Listar(NumeroCTe(CTe));
                Listar("CT-e " + NumeroCTe(CTe) + ": " + respondida->Texto + " Nada do arquivo foi gravado nele.");
                return {};
            }
        }
        std::optional<TDocumentoAutorizadoGravado> documento;
        if (resposta) documento.emplace();
        if (existente)
            nota_.Edit();
        else if (Carregador == TCarregadorCTe::RegistroAtual)
            EditarOuIniciar(nota_);  // a company without records takes the document as its first
        else
            nota_.Append();
        TAvisosCargaCTe avisos = EscreverRegistroCTe(nota_, CTe, Carregador, Telefone());
        Progresso(20);
        {
            // The record's own authorized file, its answer recorded, writes the document it carries.
            std::optional<TRespostaDaSefazGravada> daSefaz;
            if (respondida)
                daSefaz.emplace(nota_, nota_.FieldByName("Chave_acesso").AsString(),
                                nota_.FieldByName("Protocolo").AsString());
            // A new record is derived once its answer is recorded: an authorized document keeps its totals.
            std::optional<TDerivacaoPeloChamador> depoisDaResposta;
            if (resposta && !gravado) depoisDaResposta.emplace();
            nota_.Post();
        }
        if (resposta && !gravado) {
            respondida = GravarResposta(CTe, *resposta);
            DerivarRegistroCTe(janela_.Modulo(), nota_.FieldByName("INDEX").Value(), &nota_,
                               janela_.LerParaDerivacaoCTe());
        }
        const std::string numero = nota_.FieldByName("NotaFiscal").AsString();
        if (TemLinhaDaNFe(numero, ChaveNFeCTe(CTe))) {
            ++jaPresentes_;
        } else {
            itens_.Append();
            const TAvisosCargaCTe daLinha = EscreverLinhaCTe(itens_, CTe, Carregador, numero, Telefone());
            avisos.insert(avisos.end(), daLinha.begin(), daLinha.end());
            itens_.Post();
        }
        Progresso(40);
        Listar(numero);
        if (const auto i = InutilizadoSemReceber(janela_.Modulo(), nota_.FieldByName("INDEX").Value(),
                                                 janela_.AmbienteEscolhido());
            i && i->Inutilizacao)
            Listar("CT-e " + numero + ": " + AvisoNumeroInutilizadoCTe(numero, *i->Inutilizacao, i->Marcada));
        if (respondida && !respondida->Texto.empty())
            Listar("CT-e " + numero + ": " + respondida->Texto);
        else if (respondida && resposta->Denegada)
            Listar("CT-e " + numero + ": o arquivo traz a denegação do uso dele pela SEFAZ (protocolo " +
                   resposta->Protocolo + "): ele foi gravado com o uso denegado");
        if (!resposta && CTe.procCTe.cStat != 0)
            Listar("CT-e " + numero + ": o arquivo " + TextoSemResposta(CTe) + ": ele foi gravado como não enviado");
        if (Carregador != TCarregadorCTe::UmArquivo && !VolumesCTe(CTe))
            Listar("CT-e " + numero +
                   ": o XML não traz quantidade em unidades (infQ de unidade 03): \"Volumes\" ficou vazio");
        for (const std::string& aviso : avisos) Listar("CT-e " + numero + ": " + aviso);
        return {nota_.FieldByName("INDEX").Value(),
                resposta ? std::optional<double>(CTe.vPrest.vTPrest) : std::nullopt};
    }

    // Inside the document's transaction: the answer Resposta the document carries recorded into the stored record
    // current in nota_ (GravarRespostaCTe), the window taking the answer's columns as stored. A refusal of the other
    // status raises EImportacaoCTe naming both, nothing written.
    TRespostaGravada GravarResposta(const TCTe& CTe, const TAutorizacaoDoArquivo& Resposta) {
        TRespostaCTe dados;
        dados.Numero = NumeroCTe(CTe);
        dados.Chave = Resposta.Chave;
        dados.Protocolo = Resposta.Protocolo;
        dados.Denegada = Resposta.Denegada;
        dados.Ambiente = Resposta.Ambiente;
        const TRespostaGravada gravada = GravarRespostaCTe(conexao_, nota_.FieldByName("INDEX").Value(), dados);
        if (gravada.Desfecho == TRespostaGravada::TDesfecho::Recusada)
            throw EImportacaoCTe(gravada.Texto + ". Nada foi gravado no CT-e " + dados.Numero + ".");
        MostrarColunasGravadas(nota_, ColunasRespostaCTe);
        return gravada;
    }

    // Inside the document's transaction, before a file writes into the stored record current in nota_: a document
    // with the authority's answer (Resposta) only when it is that record's own (ArquivoDoRegistroCTe.h), EImportacaoCTe
    // naming both keys otherwise; any other document never into a record the server holds authorized or being sent
    // (ConferirMudancaDocumentoCTe's refusal, naming the record).
    void ConferirDoRegistro(const std::optional<TAutorizacaoDoArquivo>& Resposta) {
        if (!Resposta)
            return ConferirMudancaDocumentoCTe(janela_.Modulo(), nota_, janela_.AmbienteEscolhido(),
                                               EstacaoAtual(janela_.usuario), SemAutorizacao, true);
        const std::string recusa = RecusaDoArquivo(
            TravarRegistroDoArquivo(janela_.Modulo(), nota_, janela_.AmbienteEscolhido(), "nada foi gravado."),
            *Resposta);
        if (!recusa.empty())
            throw EImportacaoCTe(recusa + ". Nada foi gravado no CT-e " + nota_.FieldByName("NotaFiscal").AsString() +
                                 ".");
    }

    // The phone of a client registered under a CNPJ, asked of the server once per CNPJ and import run (the
    // import registers no client).
    TTelefoneCliente Telefone() {
        return [this](const std::string& Cnpj) -> std::string {
            const auto conhecido = telefones_.find(Cnpj);
            if (conhecido != telefones_.end()) return conhecido->second;
            const auto linhas =
                conexao_.Consultar("SELECT `Telefone` FROM `clientes` WHERE `CNPJ` = ? AND `Telefone` <> '' LIMIT 1",
                                   {QString::fromStdString(Cnpj)});
            return telefones_[Cnpj] = linhas.empty() ? std::string() : linhas[0][0].toString().toStdString();
        };
    }

    void Progresso(int Valor) { janela_.Gauge1->setValue(Valor); }

    // The lines the loader found stored already and did not add again.
    int JaPresentes() const { return jaPresentes_; }

    TConexaoBanco& Conexao() { return conexao_; }

private:
    // Asked of the server inside the document's transaction, whatever lines the dataset shows.
    bool TemLinhaDaNFe(const std::string& Numero, const std::string& Chave) {
        return !conexao_
                    .Consultar("SELECT 1 FROM `itensnota` WHERE `NumNota` = ? AND `Cor` = ? LIMIT 1",
                               {QString::fromStdString(Numero), QString::fromStdString(Chave)})
                    .empty();
    }

    Tfrmnota& janela_;
    TDataSet& nota_;
    TDataSet& itens_;
    TConexaoBanco& conexao_;
    std::map<std::string, std::string> telefones_;
    int jaPresentes_ = 0;
};

// Values typed on the CT-e shown and not stored are asked about before an operation that reads files into the
// records: its moves and a failure's rollback neither store nor drop them unasked. False when the clerk stays.
bool ResolverAntes(Tfrmnota& Janela, const QPushButton* Botao) {
    return ResolverEdicoesPendentes(TMomentoPendencias::ImportacaoPor(Botao->text().toStdString()),
                                    {&Janela.Modulo().DataSet("tblnota"), &Janela.Modulo().DataSet("tblitensnota")});
}

// The batch's list ends with the lines it found in their records already.
std::string JaPresentes(const TImportacao& Importacao) {
    const int n = Importacao.JaPresentes();
    return n == 1 ? "1 NF-e já estava no seu CT-e e não foi incluída de novo"
                  : std::to_string(n) + " NF-e já estavam nos seus CT-e e não foram incluídas de novo";
}

// The re-save pass after a batch: the record save runs on each record the batch wrote, once, so that totals,
// taxes and finance entries come out as for a record saved by hand; the settings and carriers it reads are read
// once for the pass. Each is checked as any save: an authorized record stores only what a save of one stores (its
// finance), never totals made again over what it was authorized with. Records the batch did not write are not
// touched. A record whose last file carried the authority's answer keeps the total that answer is about
// (TLeiturasGravacaoCTe::TotalAutorizado). A weight the load left empty (its column could not hold it) leaves the
// record's weights as they are; a save that fails is listed with its reason and the pass goes on. tblnota is left on
// the last of them.
void RegravarCTesImportados(Tfrmnota& Janela, TImportacao& Importacao, const std::vector<TCarregado>& Carregados) {
    TDataSet& nota = Janela.Modulo().DataSet("tblnota");
    TLeiturasGravacaoCTe lidas = Janela.LerParaGravacaoCTe();
    lidas.PesosExigidos = false;
    std::vector<TCarregado> registros;
    for (const TCarregado& c : Carregados) {
        const auto mesmo = std::find_if(registros.begin(), registros.end(),
                                        [&](const TCarregado& r) { return r.Registro == c.Registro; });
        if (mesmo == registros.end())
            registros.push_back(c);
        else
            mesmo->TotalAutorizado = c.TotalAutorizado;
    }
    for (const TCarregado& registro : registros) {
        if (!nota.Locate("INDEX", {registro.Registro})) continue;
        const std::string numero = nota.FieldByName("NotaFiscal").AsString();
        lidas.TotalAutorizado = registro.TotalAutorizado;
        try {
            Janela.GravarCTe(lidas);
        } catch (const std::exception& e) {
            Tentar([&] { nota.Cancel(); });
            Importacao.Listar("CT-e " + numero + ": carregado, mas não foi regravado: " + e.what());
        }
    }
}

// How many of the list's files a batch could not load, for the message at its end.
std::string NaoCarregados(int Recusados, int Arquivos) {
    const std::string de = std::to_string(Arquivos);
    if (Recusados == Arquivos)
        return Arquivos == 1 ? "o arquivo não foi carregado" : "nenhum dos " + de + " arquivos foi carregado";
    return Recusados == 1
               ? "1 dos " + de + " arquivos não foi carregado; os outros foram"
               : std::to_string(Recusados) + " dos " + de + " arquivos não foram carregados; os outros foram";
}

// The two batch loaders: every file of the list, then the re-save of the records they wrote. A file that cannot
// be loaded stops no other; the clerk is told at the end, the reasons being in the list. The record and line
// controls show the outcome once, at the end.
void CarregarLote(Tfrmnota& Janela, const QPushButton* Botao, TCarregadorCTe Carregador) {
    if (!ResolverAntes(Janela, Botao)) return;
    TImportacao importacao(Janela);
    const TControlesDesligados registros(importacao.Nota()), linhas(importacao.Itens());
    Janela.ListBox1->clear();
    importacao.Abrir();
    importacao.Nota().Refresh();
    std::vector<TCarregado> gravados;
    const int recusados = importacao.CadaArquivoListando(
        [&](const TCTe& CTe) { gravados.push_back(importacao.Gravar(CTe, Carregador)); });
    if (importacao.JaPresentes() > 0) importacao.Listar(JaPresentes(importacao));
    RegravarCTesImportados(Janela, importacao, gravados);
    importacao.Progresso(100);
    if (recusados > 0)
        Prompter().Erro(Botao->text().toStdString() + ": " +
                        NaoCarregados(recusados, static_cast<int>(Janela.FileListBox1->Itens().size())) +
                        ". O motivo está na lista.");
}

// The one-file loaders; a cancelled dialog writes nothing. An NF-e the record held already is listed as the batch
// lists it.
void CarregarArquivo(Tfrmnota& Janela, const QPushButton* Botao, TCarregadorCTe Carregador) {
    if (!ResolverAntes(Janela, Botao)) return;
    TImportacao importacao(Janela);
    const std::optional<std::string> arquivo = importacao.Escolher();
    if (!arquivo) return;
    if (Carregador == TCarregadorCTe::UmArquivo) Janela.ListBox1->clear();
    importacao.Abrir();
    importacao.Documento(*arquivo, *arquivo, [&](const TCTe& CTe) { importacao.Gravar(CTe, Carregador); });
    if (importacao.JaPresentes() > 0) importacao.Listar(JaPresentes(importacao));
    importacao.Progresso(100);
}

}  // namespace

void Tfrmnota::BitBtn64Click() { CarregarLote(*this, BitBtn64, TCarregadorCTe::LoteComConsulta); }

void Tfrmnota::BitBtn67Click() { CarregarLote(*this, BitBtn67, TCarregadorCTe::LoteSemConsulta); }

void Tfrmnota::BitBtn51Click() { CarregarArquivo(*this, BitBtn51, TCarregadorCTe::UmArquivo); }

void Tfrmnota::BitBtn42Click() { CarregarArquivo(*this, BitBtn42, TCarregadorCTe::RegistroAtual); }

// Only a document with the authority's answer (an authorization or a denial, RespostaDoArquivo) has a key and protocol
// to give; one whose protocol gives another status is listed saying so. The record must carry the document's number,
// series and the date of its emission (the date column holds no time of day). A document whose number another record
// holds, or that is not that record's own (ArquivoDoRegistroCTe.h), is listed naming the other record or both keys,
// and the others go on; only the answer is written, as every answer is (RespostaGravadaCTe.h), what it says of the
// record listed.
void Tfrmnota::BitBtn54Click() {
    if (!ResolverAntes(*this, BitBtn54)) return;
    TImportacao importacao(*this);
    TDataSet& nota = importacao.Nota();
    nota.SetFiltered(false);
    ListBox1->clear();
    importacao.Abrir();
    const int recusados = importacao.CadaArquivoListando([&](const TCTe& CTe) {
        const std::optional<TAutorizacaoDoArquivo> resposta = RespostaDoArquivo(CTe);
        if (!resposta && CTe.procCTe.cStat == 0) return;  // no answer of the authority: nothing to give
        if (!resposta) throw EImportacaoCTe("O arquivo " + TextoSemResposta(CTe) + ". Nada foi gravado.");
        int a, m, d;
        DecodeDate(CTe.ide.dhEmi, a, m, d);
        const std::optional<QVariant> registro = RegistroDoDocumento(importacao.Conexao(), CTe);
        if (!registro || !nota.Locate("INDEX;DataEmissao", {*registro, QDate(a, m, d)})) return;
        const TRespostaGravada gravada =
            GravarAutorizacaoDoArquivo(modulo_, nota, AmbienteEscolhido(), *resposta, "nada foi gravado.");
        const std::string numero = nota.FieldByName("NotaFiscal").AsString();
        if (gravada.Desfecho == TRespostaGravada::TDesfecho::Recusada)
            throw EImportacaoCTe(gravada.Texto + ". Nada foi gravado no CT-e " + numero + ".");
        importacao.Listar(numero);
        if (!gravada.Texto.empty()) importacao.Listar("CT-e " + numero + ": " + gravada.Texto);
    });
    nota.Refresh();
    ROZuCTe1().Conhecimentos().Clear();
    if (recusados > 0)
        Prompter().Erro(BitBtn54->text().toStdString() + ": " +
                        NaoCarregados(recusados, static_cast<int>(FileListBox1->Itens().size())) +
                        ". O motivo está na lista.");
}

// The record of each file's number and series is completed, each write checked as any save of the record: one the
// server holds authorized or being sent takes nothing of the documents it carries, told as such before anything is
// posted. A file whose number another record holds, or that is refused, is listed with the reason, and the others go
// on; one whose number no record holds is passed over.
void Tfrmnota::BitBtn13Click() {
    if (!ResolverAntes(*this, BitBtn13)) return;
    TImportacao importacao(*this);
    TDataSet& nota = importacao.Nota();
    TDataSet& itens = importacao.Itens();
    ListBox1->clear();
    importacao.Abrir();
    const int recusados = importacao.CadaArquivoListando([&](const TCTe& CTe) {
        const std::optional<QVariant> registro = RegistroDoDocumento(importacao.Conexao(), CTe);
        if (!registro || !nota.Locate("INDEX", {*registro})) return;
        importacao.Progresso(35);
        // The record's current line; a record without lines gets one.
        EditarOuIniciar(itens);
        const std::string numero = nota.FieldByName("NotaFiscal").AsString();
        const TAvisosCargaCTe avisos =
            EscreverLinhaCTe(itens, CTe, TCarregadorCTe::NfsPorCte, numero, importacao.Telefone());
        if (std::ranges::any_of(itens.CamposDigitados(), ColunaDaLinhaDoDocumentoCTe))
            ConferirMudancaDocumentoCTe(modulo_, nota, AmbienteEscolhido(), EstacaoAtual(usuario), CompletaNotas, true);
        itens.Post();
        nota.Edit();
        EscreverRegistroCTe(nota, CTe, TCarregadorCTe::NfsPorCte, importacao.Telefone());
        nota.Post();
        for (const std::string& aviso : avisos) importacao.Listar("CT-e " + numero + ": " + aviso);
    });
    if (recusados == 0) return Prompter().Mensagem("concluido");
    Prompter().Erro(BitBtn13->text().toStdString() + ": " +
                    NaoCarregados(recusados, static_cast<int>(FileListBox1->Itens().size())) +
                    ". O motivo está na lista.");
}

// Every row of both tables goes in one transaction, whatever the datasets show; both are left unfiltered.
void Tfrmnota::BitBtn57Click() {
    if (!Prompter().Confirmar("Apagar todos os CT-e e todos os itens das notas? Esta operação não pode ser desfeita."))
        return;
    TImportacao importacao(*this);
    TDataSet& nota = importacao.Nota();
    TDataSet& itens = importacao.Itens();
    itens.Cancel();
    nota.Cancel();
    TConexaoBanco& conexao = importacao.Conexao();
    conexao.StartTransaction();
    try {
        conexao.Executar("DELETE FROM `itensnota`");
        conexao.Executar("DELETE FROM `notassai`");
        conexao.Commit();
    } catch (const std::exception&) {
        Tentar([&] { conexao.Rollback(); });
        throw;
    }
    nota.SetFiltered(false);
    itens.SetFiltered(false);
    for (TDataSet* d : {&nota, &itens}) d->Active() ? d->Refresh() : d->Open();
}

void Tfrmnota::BitBtn59Click() {
    TImportacao importacao(*this);
    TDataSet& nota = importacao.Nota();
    TDataSet& itens = importacao.Itens();
    importacao.Abrir();
    for (nota.First(); !nota.Eof(); nota.Next()) {
        const std::string data = nota.FieldByName("DataEmissao").AsString();
        for (itens.First(); !itens.Eof(); itens.Next()) {
            if (!itens.FieldByName("IPI").AsString().empty()) continue;
            itens.Edit();
            itens.FieldByName("IPI").SetAsString(data);
            itens.Post();
        }
    }
    Prompter().Mensagem("Conferidos");
}
