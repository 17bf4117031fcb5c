/*
 * Speaks the client side of SMTP over a TConexaoSmtp: Login connects, secures and authenticates
 * the session, then MailFrom, MailTo and MailData send a message in that order, and Logout ends
 * it. Commands go out through Comando, which has LerResposta put the reply into codigo_ and
 * resposta_; the callers judge success by that code. A failure with codigo_ at 0 came from this
 * side or the link, and LastErrorText tells of it; another code is the server's own answer. Ehlo
 * fills capacidades_, which later steps consult through FindCap.
 */
#include "platform/http/ClienteSmtp.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "platform/http/ConexaoSmtp.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/TextUtil.h"

namespace {

// A control character or angle bracket could end the address or the command line early, and the
// rest would be read as parameters or another command. Bytes above 127 pass, which is why c is
// unsigned.
bool EnderecoValido(const std::string& Endereco) {
    for (unsigned char c : Endereco)
        if (c < 32 || c == 127 || c == '<' || c == '>') return false;
    return true;
}

// Lines starting with a dot get another one, bare line breaks become CR LF, and the text ends with CR LF.
std::string ComPontosDobrados(const std::string& Mensagem) {
    std::string saida;
    saida.reserve(Mensagem.size() + Mensagem.size() / 64 + 8);
    bool inicioLinha = true;
    for (size_t i = 0; i < Mensagem.size(); ++i) {
        char c = Mensagem[i];
        // A line holding a single dot ends the message in SMTP, so the server strips one leading
        // dot from a line: "a\n.b" goes out as "a\r\n..b\r\n".
        if (inicioLinha && c == '.') saida += '.';
        inicioLinha = false;
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < Mensagem.size() && Mensagem[i + 1] == '\n') ++i;
            saida += "\r\n";
            inicioLinha = true;
        } else {
            saida += c;
        }
    }
    if (!inicioLinha) saida += "\r\n";
    return saida;
}

}  // namespace

TClienteSmtp::TClienteSmtp() : conexao_(std::make_unique<TConexaoSmtp>()) {}
TClienteSmtp::~TClienteSmtp() = default;

void TClienteSmtp::Registrar(const std::string& Linha) const {
    if (OnTrace) OnTrace(Linha);
}

// Clearing the last reply keeps an older server code from being taken for the cause of this
// failure. The result is always false, so callers can return the call itself.
bool TClienteSmtp::FalhaLocal(int Codigo, const std::string& Texto) {
    codigo_ = 0;
    resposta_.clear();
    conexao_->DefinirErro(Codigo, Texto);
    Registrar("!: " + Texto);
    return false;
}

bool TClienteSmtp::Esperar(std::initializer_list<int> Codigos) const {
    for (int c : Codigos)
        if (codigo_ == c) return true;
    return false;
}

bool TClienteSmtp::LerResposta() {
    codigo_ = 0;
    resposta_.clear();
    std::string linha;
    for (;;) {
        if (!conexao_->LerLinha(linha)) {
            codigo_ = 0;
            resposta_.clear();
            Registrar("!: " + conexao_->UltimoErroTexto());
            return false;
        }
        Registrar("S: " + linha);
        if (!resposta_.empty()) resposta_ += "\r\n";
        resposta_ += linha;
        bool formatoValido = linha.size() >= 3 && std::isdigit(static_cast<unsigned char>(linha[0])) &&
                             std::isdigit(static_cast<unsigned char>(linha[1])) &&
                             std::isdigit(static_cast<unsigned char>(linha[2])) &&
                             (linha.size() == 3 || linha[3] == ' ' || linha[3] == '-');
        if (!formatoValido) return FalhaLocal(EPROTO, "Malformed reply from the server: " + linha);
        // In a reply of several lines a hyphen after the code means that more follow: "250-SIZE
        // 1000" goes on, while "250 HELP" or a bare "250" ends it.
        if (linha.size() == 3 || linha[3] == ' ') {
            codigo_ = std::atoi(linha.substr(0, 3).c_str());
            return true;
        }
    }
}

// LinhaRegistro, when given, goes to the trace in place of Linha, which keeps credentials out of
// it. True means only that a reply arrived, whatever its code.
bool TClienteSmtp::Comando(const std::string& Linha, const std::string& LinhaRegistro) {
    Registrar("C: " + (LinhaRegistro.empty() ? Linha : LinhaRegistro));
    if (!conexao_->Enviar(Linha + "\r\n")) {
        codigo_ = 0;
        resposta_.clear();
        Registrar("!: " + conexao_->UltimoErroTexto());
        return false;
    }
    return LerResposta();
}

bool TClienteSmtp::Ehlo() {
    capacidades_.clear();
    if (!Comando("EHLO localhost")) return false;
    if (codigo_ == 250) {
        size_t inicio = 0;
        bool primeira = true;
        while (inicio <= resposta_.size()) {
            size_t fim = resposta_.find("\r\n", inicio);
            std::string linha = resposta_.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
            // The first line is the server's greeting, not a capability; the others lose the code
            // and its separator, so "250-SIZE 1000" leaves "SIZE 1000".
            if (!primeira && linha.size() > 4) capacidades_.push_back(Trim(linha.substr(4)));
            primeira = false;
            if (fim == std::string::npos) break;
            inicio = fim + 2;
        }
        return true;
    }
    // A server that refuses EHLO leaves capacidades_ empty, so no STARTTLS, SIZE or AUTH is used
    // after HELO.
    return Comando("HELO localhost") && codigo_ == 250;
}

// The character after the name must end the word: "AUTH" finds "AUTH PLAIN" and "AUTH=LOGIN" but
// not "AUTHX".
std::string TClienteSmtp::FindCap(const std::string& Nome) const {
    for (const std::string& cap : capacidades_)
        if (StartsText(Nome, cap) && (cap.size() == Nome.size() || cap[Nome.size()] == ' ' || cap[Nome.size()] == '='))
            return cap;
    return {};
}

bool TClienteSmtp::EmTls() const { return conexao_->EmTls(); }
int TClienteSmtp::LastError() const { return conexao_->UltimoErro(); }
const std::string& TClienteSmtp::LastErrorText() const { return conexao_->UltimoErroTexto(); }

bool TClienteSmtp::Login() {
    Fechar();
    codigo_ = 0;
    resposta_.clear();
    capacidades_.clear();
    conexao_->DefinirErro(0, {});
    Registrar("!: connecting to " + TargetHost + ":" + TargetPort);
    if (!conexao_->Conectar(TargetHost, TargetPort, ConnectionTimeout)) {
        Registrar("!: " + conexao_->UltimoErroTexto());
        return false;
    }
    conexao_->DefinirTimeout(Timeout);
    // With FullSSL the handshake comes before the greeting; with STARTTLS it follows a plain
    // greeting and EHLO.
    if (FullSSL && !conexao_->IniciarTls(TargetHost, ArquivosCA)) {
        Registrar("!: " + conexao_->UltimoErroTexto());
        return false;
    }
    if (!LerResposta() || codigo_ != 220) return false;
    if (!Ehlo()) return false;
    if (AutoTLS && !conexao_->EmTls() && !FindCap("STARTTLS").empty()) {
        if (!Comando("STARTTLS") || codigo_ != 220) return false;
        if (!conexao_->IniciarTls(TargetHost, ArquivosCA)) {
            codigo_ = 0;
            resposta_.clear();
            Registrar("!: " + conexao_->UltimoErroTexto());
            return false;
        }
        // What was announced before encryption no longer counts, and many servers offer AUTH only
        // now, so the capabilities are asked for again.
        if (!Ehlo()) return false;
    }
    if (UserName.empty()) return true;
    if ((FullSSL || AutoTLS) && !conexao_->EmTls() && !Password.empty())
        return FalhaLocal(EACCES, "TLS was requested but the server did not offer STARTTLS; the password was not sent");
    return Autenticar();
}

bool TClienteSmtp::Autenticar() {
    std::string auth = UpperCase(FindCap("AUTH"));
    if (auth.empty()) return true;  // nothing to authenticate with; the server decides at MAIL FROM
    // Blanks at both ends let a method match as a whole word: "AUTH=PLAIN LOGIN" becomes "  PLAIN
    // LOGIN ".
    std::string metodos = " " + StringReplace(auth.substr(4), "=", " ") + " ";
    if (metodos.find(" PLAIN ") != std::string::npos) {
        // PLAIN takes an empty authorization identity, the user and the password, parted by zero
        // bytes; std::string(1, '\0') is needed because a "\0" literal would add nothing.
        std::string credencial = std::string(1, '\0') + UserName + std::string(1, '\0') + Password;
        return Comando("AUTH PLAIN " + CodificarBase64(credencial), "AUTH PLAIN ********") && codigo_ == 235;
    }
    if (metodos.find(" LOGIN ") != std::string::npos) {
        if (!Comando("AUTH LOGIN") || codigo_ != 334) return false;
        if (!Comando(CodificarBase64(UserName), "********") || codigo_ != 334) return false;
        return Comando(CodificarBase64(Password), "********") && codigo_ == 235;
    }
    return FalhaLocal(EPROTO, "The server offers no supported authentication method (" + auth + ")");
}

bool TClienteSmtp::Logout() {
    bool ok = Comando("QUIT") && codigo_ == 221;
    Fechar();
    return ok;
}

bool TClienteSmtp::MailFrom(const std::string& Endereco, size_t Tamanho) {
    if (!EnderecoValido(Endereco)) return FalhaLocal(EINVAL, "Invalid sender address");
    std::string linha = "MAIL FROM:<" + Endereco + ">";
    if (Tamanho > 0 && !FindCap("SIZE").empty()) linha += " SIZE=" + std::to_string(Tamanho);
    if (DSNSuccess || DSNFailure) linha += " RET=FULL";
    return Comando(linha) && codigo_ == 250;
}

bool TClienteSmtp::MailTo(const std::string& Endereco) {
    if (!EnderecoValido(Endereco)) return FalhaLocal(EINVAL, "Invalid recipient address");
    std::string linha = "RCPT TO:<" + Endereco + ">";
    if (DSNSuccess || DSNFailure) {
        std::string notificar;
        if (DSNSuccess) notificar = "SUCCESS";
        if (DSNFailure) notificar += std::string(notificar.empty() ? "" : ",") + "FAILURE";
        linha += " NOTIFY=" + notificar;
    }
    // 251 accepts too: the recipient is not local and the server will forward the message.
    return Comando(linha) && Esperar({250, 251});
}

bool TClienteSmtp::MailData(const std::string& Mensagem) {
    if (!Comando("DATA") || codigo_ != 354) return false;
    Registrar("C: (message, " + std::to_string(Mensagem.size()) + " bytes)");
    // The text already ends with CR LF, or is empty, so this dot stands on a line of its own. A
    // second reply then tells whether the message was accepted.
    if (!conexao_->Enviar(ComPontosDobrados(Mensagem) + ".\r\n")) {
        codigo_ = 0;
        resposta_.clear();
        Registrar("!: " + conexao_->UltimoErroTexto());
        return false;
    }
    return LerResposta() && codigo_ == 250;
}

void TClienteSmtp::Fechar() { conexao_->Fechar(); }
