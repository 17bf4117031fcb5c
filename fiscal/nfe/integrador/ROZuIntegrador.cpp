/*
 * Turns a parameter list or a typed request into XML, passes it through the exchange folders and
 * hands the reply back as text, as bar-separated fields or as a typed object. TROZuIntegrador owns
 * one TComandoIntegrador, which keeps a reference to it and uses its DoLog and Aguardar. The
 * session number ties a request to its reply, so it has to be generated before the XML is built.
 * Erro, ErroTimeout and Resposta describe the last exchange and are wiped when the next one
 * starts, so they must be read in between.
 */
#include "fiscal/nfe/integrador/ROZuIntegrador.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/nfe/integrador/pcnVFPeR.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace fs = std::filesystem;

namespace nfe {

namespace {

// TDateTime counts days, so seconds are multiplied by this before they are added to a time.
constexpr TDateTime UmSegundo = 1.0 / 86400;
constexpr int EsperaMinima = 25;       // seconds
constexpr int IntervaloReenvio = 5;    // seconds
constexpr int IntervaloProcura = 100;  // ms
constexpr int PausaListagem = 50;      // ms
constexpr int TentativasLeitura = 5;
constexpr int PausaLeitura = 500;  // ms

// A reply file refused for what it is, not for being busy: not tried again.
class ERespostaRecusada : public EROZuException {
public:
    using EROZuException::EROZuException;
};

// A folder as the exchange keeps it: trimmed and ending in "/", or empty.
std::string PastaNormalizada(const std::string& Valor) { return CaminhoComBarra(Trim(Valor)); }

// The ".xml" regular files of the folder (no link, pipe or device), in the order the file system gives; none when
// it cannot be listed.
std::vector<std::string> ArquivosXml(const std::string& Pasta) {
    std::vector<std::string> arquivos;
    std::error_code erro;
    // The error_code forms make a missing or unreadable folder end the loop instead of throwing;
    // erro is tested before each entry is used.
    for (fs::directory_iterator it(Pasta, erro), fim; !erro && it != fim; it.increment(erro)) {
        const fs::path& caminho = it->path();
        std::error_code tipo;
        if (caminho.extension() == ".xml" && caminho.filename().string().front() != '.' &&
            it->symlink_status(tipo).type() == fs::file_type::regular)
            arquivos.push_back(caminho.string());
    }
    return arquivos;
}

// Reads a reply file of at most TamanhoMaximoRespostaIntegrador bytes. It is opened without following a link and
// without waiting on a pipe, and must be a regular file: whatever took its name meanwhile is refused.
std::string LerArquivoLimitado(const std::string& Arquivo) {
    const int fd = ::open(Arquivo.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // This failure may pass, so LerArquivoResposta tries again, while ERespostaRecusada below ends
    // its attempts at once.
    if (fd < 0) throw EInOutError("Não foi possível abrir " + Arquivo);
    // Closes the descriptor on every way out, the throws below included.
    struct Fechar {
        int Fd;
        ~Fechar() { ::close(Fd); }
    } fechar{fd};
    struct stat dados {};
    // The open descriptor is examined, not the path, so the answer holds for the very file that is
    // read below.
    if (::fstat(fd, &dados) != 0 || !S_ISREG(dados.st_mode))
        throw ERespostaRecusada("o arquivo " + Arquivo + " não é um arquivo comum");
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (dados.st_size > static_cast<off_t>(TamanhoMaximoRespostaIntegrador))
        throw ERespostaRecusada("o arquivo " + Arquivo + " tem mais de " +
                                std::to_string(TamanhoMaximoRespostaIntegrador) + " bytes");
    std::string bytes(static_cast<size_t>(dados.st_size), '\0');
    size_t lidos = 0;
    // One read may bring fewer bytes than asked for, or be interrupted by a signal before any
    // arrive, hence the loop. A file that shrank meanwhile ends it early, and the buffer is then
    // cut to what was read.
    while (lidos < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + lidos, bytes.size() - lidos);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        lidos += static_cast<size_t>(n);
    }
    bytes.resize(lidos);
    return bytes;
}

// The log holds the masked requests and replies of card payments: it is its owner's alone, an older one too.
void PrepararLogDoDono(const std::string& Arquivo) {
    // The mode given to open counts only when the file is created; the fchmod below covers one
    // that already exists.
    const int fd = ::open(Arquivo.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    ::fchmod(fd, 0600);
    ::close(fd);
}

}  // namespace

std::string MascararSegredosIntegrador(const std::string& Texto) {
    // These are compared with the lower-cased text, so a name added here must be in lower case.
    static const char* const segredos[] = {"chaveacessovalidador", "bin", "donocartao", "dataexpiracao",
                                           "ultimosquatrodigitos"};
    // Markup as it is, and escaped inside another text.
    struct TMarcacao {
        std::string Abre, Fecha, FimCData;
    };
    static const TMarcacao marcacoes[] = {{"<", ">", "]]>"}, {"&lt;", "&gt;", "]]&gt;"}};
    // Two copies are kept in step: minusculo is searched, texto is returned. Lower-casing byte by
    // byte keeps the length, so a position found in one holds in the other as long as each
    // replacement is made in both.
    std::string texto = Texto;
    std::string minusculo = Texto;
    std::transform(minusculo.begin(), minusculo.end(), minusculo.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The value from Inicio up to the next markup, or a CDATA section whole, is replaced in both texts, which keep
    // the same positions.
    const auto mascarar = [&](size_t Inicio, const TMarcacao& M) {
        const std::string cdata = M.Abre + "![cdata[";
        // Without further markup this is npos, which the min below turns into the end of the text:
        // a value cut short is masked to its end.
        size_t fim = minusculo.find(M.Abre, Inicio);
        // A CDATA section may hold "<" itself, so its own end mark is sought instead of the next
        // markup.
        if (minusculo.compare(Inicio, cdata.size(), cdata) == 0) {
            fim = minusculo.find(M.FimCData, Inicio);
            if (fim != std::string::npos) fim += M.FimCData.size();
        }
        fim = std::min(fim, texto.size());
        // For example, "<Bin>123456</Bin>" becomes "<Bin>****</Bin>".
        texto.replace(Inicio, fim - Inicio, "****");
        minusculo.replace(Inicio, fim - Inicio, "****");
    };
    // Past the start tag of Nome at P (attributes allowed); npos when P holds none or the element closes itself.
    const auto aposInicio = [&](size_t P, const std::string& Nome, const TMarcacao& M) {
        const std::string abre = M.Abre + Nome;
        if (minusculo.compare(P, abre.size(), abre) != 0) return std::string::npos;
        const size_t q = P + abre.size();
        // The name must end here, at the closing mark or at white space before attributes;
        // otherwise "<binario>" would be taken for "bin".
        if (q < minusculo.size() && minusculo.compare(q, M.Fecha.size(), M.Fecha) != 0 &&
            !std::isspace(static_cast<unsigned char>(minusculo[q])))
            return std::string::npos;
        const size_t fecha = minusculo.find(M.Fecha, q);
        // An element such as "<bin />" has no value, and masking after it would eat into whatever
        // follows.
        if (fecha == std::string::npos || minusculo[fecha - 1] == '/') return std::string::npos;
        return fecha + M.Fecha.size();
    };
    const auto pularBrancos = [&](size_t Pos) {
        while (Pos < minusculo.size() && std::isspace(static_cast<unsigned char>(minusculo[Pos]))) ++Pos;
        return Pos;
    };
    for (const TMarcacao& m : marcacoes)
        for (const std::string segredo : segredos) {
            // The search goes on one position after the tag's start, which lies before the
            // replaced value, so the change in length does not disturb it.
            for (size_t p = 0; (p = minusculo.find(m.Abre + segredo, p)) != std::string::npos; ++p)
                if (const size_t valor = aposInicio(p, segredo, m); valor != std::string::npos) mascarar(valor, m);
            // Here the secret's name is the content of Nome and its value sits in the Valor that
            // follows, with only white space allowed between the two.
            const std::string nome = m.Abre + "nome" + m.Fecha + segredo + m.Abre + "/nome" + m.Fecha;
            for (size_t p = 0; (p = minusculo.find(nome, p)) != std::string::npos; ++p)
                if (const size_t valor = aposInicio(pularBrancos(p + nome.size()), "valor", m);
                    valor != std::string::npos)
                    mascarar(valor, m);
        }
    return texto;
}

// ---- file exchange ----

TComandoIntegrador::TComandoIntegrador(TROZuIntegrador& AOwner) : FOwner(AOwner) {
    DefinirPastaIntegrador(PastaDoPrograma() + "Integrador/");
}

void TComandoIntegrador::DefinirPastaIntegrador(const std::string& Pasta) {
    // An empty Pasta gives "Input/" and "Output/" relative to the current directory.
    const std::string base = PastaNormalizada(Pasta);
    SetPastaInput(base + "Input/");
    SetPastaOutput(base + "Output/");
}

void TComandoIntegrador::SetPastaInput(const std::string& Valor) { FPastaInput = PastaNormalizada(Valor); }
void TComandoIntegrador::SetPastaOutput(const std::string& Valor) { FPastaOutput = PastaNormalizada(Valor); }

void TComandoIntegrador::Clear() {
    Erro.clear();
    ErroTimeout = false;
    Resposta.clear();
    IntegradorResposta.Clear();
}

void TComandoIntegrador::Falhar(const std::string& Mensagem) {
    FOwner.DoLog("EComandoIntegradorException: " + Mensagem);
    throw EComandoIntegradorException(Mensagem);
}

std::string TComandoIntegrador::EnviaComando(int numeroSessao, const std::string& Nome, const std::string& Comando,
                                             int TimeOutComando) {
    // Clears the outcome of the previous exchange, so that an Erro or ErroTimeout seen later
    // belongs to this one.
    Clear();
    const std::string base = FPastaInput + NomeArquivoSeguro(LowerCase(Nome)) + "-" + std::to_string(numeroSessao);
    std::string arquivo = CriarArquivoComando(base, Comando);

    const TDateTime inicio = Now();
    TDateTime proximoReenvio = inicio + IntervaloReenvio * UmSegundo;
    // TimeOutComando wins over Timeout when above 0, and the floor applies to both: 10 waits 25
    // seconds, while 0 with Timeout at 30 waits 30.
    const int espera = std::max(TimeOutComando > 0 ? TimeOutComando : Timeout, EsperaMinima);
    const TDateTime limite = inicio + espera * UmSegundo;

    std::string resposta = AguardaArqResposta(numeroSessao);
    while (resposta.empty() && Now() < limite) {
        FOwner.Aguardar(IntervaloProcura);
        resposta = AguardaArqResposta(numeroSessao);
        const TDateTime agora = Now();
        if (agora > proximoReenvio) {
            // The next check is put off whether or not the request is still there. A request that
            // is gone has been taken and is not written again.
            proximoReenvio = agora + IntervaloReenvio * UmSegundo;
            // Not taken yet: the integrator may have missed it, so it is written again under a new name.
            if (ArquivoExiste(arquivo)) {
                FOwner.DoLog("Apagando arquivo não processado: " + arquivo);
                std::error_code ignorado;
                fs::remove(arquivo, ignorado);
                // The name is built from base and not from the last arquivo, so the time suffixes
                // do not pile up over several rewrites.
                arquivo = CriarArquivoComando(base + "-" + FormatDateTime("hhnnss", agora), Comando);
            }
        }
    }
    // Runs after a reply and after a timeout alike: a request left behind could still be carried
    // out after the caller was told that it failed.
    if (ArquivoExiste(arquivo)) {
        FOwner.DoLog("Apagando arquivo: " + arquivo);
        std::error_code ignorado;
        fs::remove(arquivo, ignorado);
    }
    if (resposta.empty()) {
        ErroTimeout = true;
        Falhar("Sem Resposta do Integrador");
    }

    // Saved and logged before it is parsed, so a reply that cannot be parsed still leaves a trace.
    SalvarBackup(Nome + "-resposta-" + std::to_string(numeroSessao) + ".xml", resposta);
    FOwner.DoLog("RespostaIntegrador: " + resposta);
    // The whole text is kept because EnviarPedido parses it, while the value returned below may be
    // only a part of it.
    Resposta = resposta;
    IntegradorResposta.LerResposta(resposta);
    // With "EE" the caller gets the whole reply and Erro stays empty from the Clear above.
    if (IntegradorResposta.Codigo == "EE") return resposta;
    return ConteudoRespostaIntegrador(resposta, Erro);
}

// The request is written whole under a temporary name that does not end in ".xml" and then renamed, so the
// integrator, which takes ".xml" files, never sees half of it.
std::string TComandoIntegrador::CriarArquivoComando(const std::string& NomeBase, const std::string& Comando) {
    const std::string arquivo = NomeBase + ".xml";
    FOwner.DoLog("Criando arquivo: " + arquivo);
    // It holds card data while it waits: the owner's alone.
    GravarArquivoAtomico(arquivo, Utf8ParaAnsi(Comando), false, TAcessoArquivo::SomenteDono);
    if (!ArquivoExiste(arquivo)) Falhar("Erro ao criar o arquivo: " + arquivo);
    SalvarBackup(arquivo, Comando);
    return arquivo;
}

// Takes a single look at the output folder and returns "" when the session has no reply yet; the
// repetition and the deadline are EnviaComando's.
std::string TComandoIntegrador::AguardaArqResposta(int numeroSessao) {
    FOwner.DoLog(FormatDateTime("dd/mm/yyyy hh:nn:ss", Now()) +
                 " - AguardaArqResposta, sessao: " + std::to_string(numeroSessao));
    const std::vector<std::string> arquivos = ArquivosXml(FPastaOutput);
    // Files just listed get this pause before they are read. It comes on top of the pause in
    // EnviaComando's loop, so a round without a reply lasts at least 150 ms.
    FOwner.Aguardar(PausaListagem);
    for (const std::string& arquivo : arquivos) {
        const std::string texto = LerArquivoResposta(arquivo);
        if (SessaoRespostaIntegrador(texto) != numeroSessao) continue;
        std::error_code ignorado;
        // Deleted so that a later look does not find it again; a failed deletion does not lose the
        // reply.
        fs::remove(arquivo, ignorado);
        return Trim(texto);
    }
    return "";
}

// A file the integrator is still writing may refuse to be read: it is tried again before it counts as empty.
std::string TComandoIntegrador::LerArquivoResposta(const std::string& Arquivo) {
    // Counts from 0 to TentativasLeitura, which makes up to six reads with five pauses of 500 ms.
    // These 2.5 seconds per file can run past the deadline of EnviaComando, which is tested only
    // between looks.
    for (int tentativa = 0;; ++tentativa) {
        try {
            return TextoRespostaIntegrador(LerArquivoLimitado(Arquivo));
        } catch (const ERespostaRecusada& e) {
            // This handler has to stand before the one for std::exception, which would otherwise
            // catch the refusal and retry it.
            FOwner.DoLog("Resposta do Integrador ignorada: " + std::string(e.what()));
            return "";
        } catch (const std::exception&) {
            // Gone meanwhile (taken by the client it answers): nothing to wait for.
            if (tentativa == TentativasLeitura || !ArquivoExiste(Arquivo)) return "";
            FOwner.Aguardar(PausaLeitura);
        }
    }
}

void TComandoIntegrador::SalvarBackup(const std::string& Nome, const std::string& Texto) {
    if (PastaBackup.empty()) return;
    const std::string pasta = CaminhoComBarra(PastaBackup) + FormatDateTime("yyyymmdd", Now()) + "/";
    // The copies hold card data: the dated folder and its files are the owner's only.
    std::error_code erro;
    // Permissions are set only when the folder is created here; one that already exists keeps its
    // own.
    if (!fs::exists(pasta, erro)) {
        fs::create_directories(pasta);
        fs::permissions(pasta, fs::perms::owner_all, fs::perm_options::replace);
    }
    // Nome may be a full path, as it is for requests, or a bare name: only the file name is kept,
    // and an ".xml" ending is not doubled.
    const std::string nome = fs::path(Nome).replace_extension(".xml").filename().string();
    GravarArquivoAtomico(pasta + nome, Utf8ParaAnsi(Texto), false, TAcessoArquivo::SomenteDono);
}

// ---- component ----

TROZuIntegrador::TROZuIntegrador() : FComandoIntegrador(std::make_unique<TComandoIntegrador>(*this)) { Clear(); }

TROZuIntegrador::~TROZuIntegrador() = default;

// Resets the request alone; the outcome of the last exchange stays readable in FComandoIntegrador.
void TROZuIntegrador::Clear() {
    FNumeroSessao = 0;
    NomeMetodo.clear();
    NomeComponente.clear();
    Parametros.Clear();
}

int TROZuIntegrador::GerarNumeroSessao() {
    // One generator per thread, seeded on its first use, so no lock is needed.
    static thread_local std::mt19937 gerador{std::random_device{}()};
    const int aleatorio = std::uniform_int_distribution<int>(0, 999998)(gerador);
    int numero = aleatorio;
    // The handler receives the random number and may replace it; a result of zero or less is
    // discarded in favour of the random one.
    if (OnGetNumeroSessao) OnGetNumeroSessao(numero);
    if (numero <= 0) numero = aleatorio;
    FNumeroSessao = numero;
    return numero;
}

std::string TROZuIntegrador::GerarComando() {
    ReiniciarGerador(Gerador);
    Gerador.Opcoes.IdentarXML = false;
    TMetodo metodo(Gerador);
    // Opens the method element that FinalizarMetodo closes, so the parameters have to be written
    // between the two calls.
    metodo.GerarMetodo(FNumeroSessao, NomeComponente, NomeMetodo);
    TParametro parametro(Gerador);
    for (const std::string& linha : Parametros) {
        // Only the first "=" divides the line, so "a=b=c" gives name "a" and value "b=c". A line
        // without one is all name, with an empty value.
        const size_t igual = linha.find('=');
        const std::string nome = linha.substr(0, igual);
        const std::string valor = igual == std::string::npos ? "" : linha.substr(igual + 1);
        // A value that brings its own CDATA section goes as it is.
        parametro.GerarParametro(nome, valor, tcStr, valor.find("<![CDATA[") == std::string::npos);
    }
    metodo.FinalizarMetodo();
    return Gerador.ArquivoFormatoXML;
}

std::string TROZuIntegrador::Enviar(bool AdicionarNumeroSessao) {
    Respostas.Clear();
    FComandoIntegrador->Clear();
    // Must come before GerarComando, which writes FNumeroSessao into the XML.
    const int sessao = GerarNumeroSessao();
    // The line goes into Parametros itself and stays there after the call, until they are cleared.
    if (AdicionarNumeroSessao) Parametros.Insert(0, "numeroSessao=" + std::to_string(sessao));
    const std::string comando = GerarComando();
    if (NomeMetodo.empty()) {
        DoLog("EIntegradorException: NomeMetodo não definido");
        throw EIntegradorException("NomeMetodo não definido");
    }

    const std::string nome = NomeMetodo + "-" + FormatDateTime("yyyymmddhhnnss", Now());
    DoLog("Sessão: " + std::to_string(sessao) + ", Dados: " + comando);
    std::string resposta = FComandoIntegrador->EnviaComando(sessao, nome, comando);
    DoLog("Sessão: " + std::to_string(sessao) + ", Resposta: " + resposta);
    // Reached when a reply did arrive but carried no content, for instance only an Erro. A timeout
    // does not get here: EnviaComando has already thrown EComandoIntegradorException.
    if (resposta.empty()) {
        const std::string erro =
            FComandoIntegrador->Erro.empty() ? "Sem resposta do Integrador" : FComandoIntegrador->Erro;
        DoLog("EIntegradorException: " + erro);
        throw EIntegradorException(erro);
    }

    // Drops a leading backslash and quote, two characters, which would otherwise end up in the
    // first field.
    if (StartsStr("\\\"", resposta)) resposta.erase(0, 2);
    size_t inicio = 0;
    // Empty fields are kept, and the text after the last bar is added below, so "a||b" gives "a",
    // "" and "b", and a reply without bars gives one entry.
    for (size_t barra; (barra = resposta.find('|', inicio)) != std::string::npos; inicio = barra + 1)
        Respostas.Add(resposta.substr(inicio, barra - inicio));
    Respostas.Add(resposta.substr(inicio));
    return resposta;
}

std::string TROZuIntegrador::ConsultarNumeroSessaoIntegrador(int ANumeroSessao) {
    DoLog("ConsultarNumeroSessaoIntegrador( " + std::to_string(ANumeroSessao) + " )");
    Clear();
    NomeComponente = "ConsultaNumeroSessao";
    NomeMetodo = "numeroSessao";
    Parametros.SetValue("numeroSessao", std::to_string(ANumeroSessao));
    // The parameter holds the session being asked about, while the query travels under a new
    // number of its own. Passing true would put a second numeroSessao in front of it.
    return Enviar(false);
}

template <class TResposta, class TPedido>
std::unique_ptr<TResposta> TROZuIntegrador::EnviarPedido(TPedido& Pedido, const char* Operacao) {
    auto resposta = std::make_unique<TResposta>();
    // The reply is matched by this number, so it must be in the request before AsXMLString runs,
    // and the same value goes to EnviaComando.
    Pedido.Identificador = GerarNumeroSessao();
    const std::string xml = Pedido.AsXMLString();
    DoLog(std::string(Operacao) + "( " + xml + " )");
    FComandoIntegrador->EnviaComando(FNumeroSessao, Operacao, xml);
    // Reads the stored whole reply instead of EnviaComando's result, which may be cut down to the
    // inner content.
    resposta->SetXML(FComandoIntegrador->Resposta);
    return resposta;
}

std::unique_ptr<TRespostaPagamento> TROZuIntegrador::EnviarPagamento(TEnviarPagamento& Pagamento) {
    return EnviarPedido<TRespostaPagamento>(Pagamento, "EnviarPagamento");
}

std::unique_ptr<TRespostaStatusPagamento> TROZuIntegrador::EnviarStatusPagamento(TStatusPagamento& Status) {
    return EnviarPedido<TRespostaStatusPagamento>(Status, "EnviarStatusPagamento");
}

std::unique_ptr<TRespostaVerificarStatusValidador> TROZuIntegrador::VerificarStatusValidador(
    TVerificarStatusValidador& Dados) {
    return EnviarPedido<TRespostaVerificarStatusValidador>(Dados, "VerificarStatusValidador");
}

std::unique_ptr<TRetornoRespostaFiscal> TROZuIntegrador::RespostaFiscal(TRespostaFiscal& Resposta) {
    return EnviarPedido<TRetornoRespostaFiscal>(Resposta, "RespostaFiscal");
}

void TROZuIntegrador::DoLog(const std::string& Linha) {
    try {
        // Masking comes first, so the handler does not see the secrets either.
        const std::string linha = MascararSegredosIntegrador(Linha);
        bool tratado = false;
        if (OnGravarLog) OnGravarLog(linha, tratado);
        // A handler that leaves tratado false has the line written to the file as well.
        if (tratado || ArqLOG.empty()) return;
        PrepararLogDoDono(ArqLOG);
        GravarArquivoTexto(ArqLOG, Utf8ParaAnsi(FormatDateTime("dd/mm/yy hh:nn:ss:zzz", Now()) + " - " + linha), true,
                           true);
    } catch (const std::exception&) {
        // The log never fails the call.
    }
}

void TROZuIntegrador::Aguardar(int Milissegundos) {
    if (Milissegundos <= 0) return;
    // A handler has to let time pass itself: EnviaComando's loop ends by the clock, so one that
    // returns at once makes it poll without pause until the deadline.
    if (OnAguardar)
        OnAguardar(Milissegundos);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(Milissegundos));
}

}  // namespace nfe
