/*
 * Turns configured text into parts of a service address: one function escapes values for a URL,
 * the other checks a host setting and puts a scheme before it. The check lists the characters it
 * accepts, so paths, users and queries fail without a test of their own.
 */
#include "platform/http/EnderecoServico.h"

#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// Explicit ranges keep the test to ASCII; isalpha would depend on the locale and is undefined for
// negative char values.
bool Letra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Digito(char c) { return c >= '0' && c <= '9'; }

bool HostValido(std::string_view Host) {
    if (Host.empty() || Host.front() == '.' || Host.front() == '-') return false;
    for (char c : Host)
        if (!Letra(c) && !Digito(c) && c != '.' && c != '-') return false;
    return true;
}

bool PortaValida(std::string_view Porta) {
    // Five digits at most keep the number under 100000, so it cannot overflow. "00080" passes as
    // 80, while "70000" fails the range below.
    if (Porta.empty() || Porta.size() > 5) return false;
    long numero = 0;
    for (char c : Porta) {
        if (!Digito(c)) return false;
        numero = numero * 10 + (c - '0');
    }
    return numero >= 1 && numero <= 65535;
}

// "host" or "host:port".
bool AutoridadeValida(std::string_view Autoridade) {
    // The split is at the first colon, so "host:80:90" leaves "80:90" as the port, which fails on
    // its colon, and "host:" fails on an empty port.
    const size_t doisPontos = Autoridade.find(':');
    if (doisPontos == std::string_view::npos) return HostValido(Autoridade);
    return HostValido(Autoridade.substr(0, doisPontos)) && PortaValida(Autoridade.substr(doisPontos + 1));
}

}  // namespace

std::string CodificarUrl(std::string_view Bytes) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string codificado;
    codificado.reserve(Bytes.size());
    for (char c : Bytes) {
        if (Letra(c) || Digito(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            codificado += c;
        } else {
            // Where char is signed, bytes above 0x7F are negative and would index outside Hex.
            // Byte 0xC3 becomes "%C3".
            const auto byte = static_cast<unsigned char>(c);
            codificado += '%';
            codificado += Hex[byte >> 4];
            codificado += Hex[byte & 0x0F];
        }
    }
    return codificado;
}

std::string EnderecoBase(const std::string& Valor, const std::string& Esquema, const std::string& Chave) {
    const std::string valor = Trim(Valor);
    if (valor.empty()) throw EROZuException("Endereço do serviço " + Chave + " não informado nas configurações");
    std::string esquema = Esquema;
    // This view points into valor, which must therefore stay alive and unchanged until the result
    // is built.
    std::string_view autoridade = valor;
    if (StartsText("https://", valor)) {
        esquema = "https";
        autoridade.remove_prefix(8);
    } else if (StartsText("http://", valor)) {
        if (Esquema == "https")
            throw EROZuException("Endereço do serviço " + Chave + " inválido: este serviço só é acessado por https");
        autoridade.remove_prefix(7);
    }
    if (!AutoridadeValida(autoridade))
        throw EROZuException(
            "Endereço do serviço " + Chave +
            " inválido: informe só o servidor e a porta (servidor[:porta] ou https://servidor[:porta])");
    return esquema + "://" + std::string(autoridade);
}
