#include "fiscal/dfe/MimeMensagem.h"

#include <gtest/gtest.h>

#include "FonteAleatoriaFixa.h"

namespace mime_mensagem_test {

namespace {

// A message with a text body and an attachment inside an alternative part: two multiparts, two boundaries.
std::string MensagemCodificada() {
    TMimeMensagem mensagem;
    mensagem.Header.From = "emissor@example.com";
    mensagem.Header.ToList.Add("destino@example.com");
    mensagem.Header.Subject = "Ação";
    mensagem.Header.Date = EncodeDateTime(2023, 3, 9, 14, 5, 0);
    TParteMime& raiz = *mensagem.MessagePart;
    raiz.Primary = "multipart";
    raiz.Secondary = "mixed";
    TParteMime& alternativa = raiz.AddMultipart("alternative");
    alternativa.AddPart().Content = "Corpo";
    TParteMime& anexo = raiz.AddPart();
    anexo.MimeTypeFromFileName("cte.xml");
    anexo.FileName = "cte.xml";
    anexo.Content = "<CTe/>";
    return mensagem.EncodeMessage();
}

}  // namespace

TEST(TMimeMensagem, BoundariesComeFromTheSystemsRandomSourceNumberedPerMessage) {
    std::string primeira, segunda;
    {
        TFonteAleatoriaFixa fonte({0x01234567, 0x89ABCDEF, 0, 42, 0x01234567, 0x89ABCDEF, 0, 42});
        primeira = MensagemCodificada();
        segunda = MensagemCodificada();
        EXPECT_EQ(fonte.Restantes(), 0u);
    }
    // The same draws give the same message, boundaries included, and each boundary opens and closes its part.
    EXPECT_EQ(primeira, segunda);
    for (const char* fronteira : {"=_Part_1_0123456789abcdef", "=_Part_2_000000000000002a"}) {
        SCOPED_TRACE(fronteira);
        EXPECT_NE(primeira.find(std::string("boundary=\"") + fronteira + "\""), std::string::npos) << primeira;
        EXPECT_NE(primeira.find(std::string("\r\n--") + fronteira + "\r\n"), std::string::npos);
        EXPECT_NE(primeira.find(std::string("\r\n--") + fronteira + "--\r\n"), std::string::npos);
    }

    // The cryptographic generator makes every message's boundaries its own.
    EXPECT_NE(MensagemCodificada(), MensagemCodificada());
}

}  // namespace mime_mensagem_test
