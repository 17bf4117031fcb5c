#include "platform/http/EnderecoServico.h"

#include <gtest/gtest.h>

#include "platform/rtl/Excecoes.h"

// The unreserved characters stay; every other byte, of any character set, becomes %XX.
TEST(CodificarUrl, KeepsTheUnreservedAndEncodesEveryOtherByte) {
    const struct {
        std::string Bytes, Codificado;
    } casos[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"S\xE3o Paulo", "S%E3o%20Paulo"},  // Windows-1252
        {"Ação", "A%C3%A7%C3%A3o"},         // UTF-8
        {"a&b=c?d/e#f+g%h", "a%26b%3Dc%3Fd%2Fe%23f%2Bg%25h"},
        {std::string("\0\x7F\xFF", 3), "%00%7F%FF"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Bytes);
        EXPECT_EQ(CodificarUrl(c.Bytes), c.Codificado);
    }
}

// A host setting becomes the service's base address: the service's scheme, upgraded to https when the setting
// says so, never lowered.
TEST(EnderecoBase, HostSettingsBecomeBaseAddresses) {
    const struct {
        const char *Valor, *Esquema, *Endereco;
    } casos[] = {
        {"127.0.0.1:8080", "http", "http://127.0.0.1:8080"},
        {"cep.exemplo.com.br", "http", "http://cep.exemplo.com.br"},
        {"  h.test  ", "https", "https://h.test"},
        {"https://h.test", "http", "https://h.test"},
        {"HTTPS://h.test:8443", "http", "https://h.test:8443"},
        {"https://h.test", "https", "https://h.test"},
        {"http://h.test:81", "http", "http://h.test:81"},
        {"h.test:65535", "https", "https://h.test:65535"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Valor);
        EXPECT_EQ(EnderecoBase(c.Valor, c.Esquema, "CEP_Teste"), c.Endereco);
    }
}

// Anything but a host and a port is refused, naming the key and never repeating the value.
TEST(EnderecoBase, AnythingElseRaisesNamingTheKey) {
    const struct {
        const char *Valor, *Esquema;
    } casos[] = {
        {"", "http"},
        {"   ", "http"},
        {"http://h.test", "https"},
        {"h/x", "http"},
        {"h?x", "http"},
        {"h.test/", "http"},
        {"h.test#x", "http"},
        {"user@h.test", "http"},
        {"ftp://h.test", "http"},
        {"h.test:", "http"},
        {"h.test:0", "http"},
        {"h.test:65536", "http"},
        {"h.test:80:81", "http"},
        {"h test", "http"},
        {"-h.test", "http"},
        {"https://:80", "http"},
        {"[::1]:80", "http"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Valor);
        try {
            EnderecoBase(c.Valor, c.Esquema, "CEP_Teste");
            ADD_FAILURE() << "aceito";
        } catch (const EROZuException& e) {
            const std::string mensagem = e.what();
            EXPECT_NE(mensagem.find("CEP_Teste"), std::string::npos) << mensagem;
            const std::string valor = c.Valor;
            if (valor.find_first_not_of(' ') != std::string::npos) {
                EXPECT_EQ(mensagem.find(valor), std::string::npos) << mensagem;
            }
        }
    }
}
