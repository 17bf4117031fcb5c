/*
 * Builds the authorised MDF-e file that tests read: a manifest filled from the fields of
 * TArquivoManifesto, signed with the test signer and wrapped together with its protocol in
 * mdfeProc. The access key is derived from the number alone, and the manifest's own fields and the
 * protocol are taken from it, so the parts agree with each other.
 */
#include "ArquivoManifestoFixture.h"

#include <filesystem>
#include <fstream>

#include "AssinadorTeste.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/DateTime.h"

std::string ChaveMdfe(int Numero) {
    // The numeric code grows with the number: manifest 7 gets 20000007, always eight digits for
    // small numbers, and the same number gives the same key each time.
    return MontarChaveAcesso(31, EncodeDate(2024, 3, 1), "12345678000195", 1, Numero, 1, 20000000 + Numero, 58, -1);
}

std::string TArquivoManifesto::Chave() const { return ChaveMdfe(Numero); }

std::string TArquivoManifesto::Xml() const {
    const std::string chave = Chave();
    // A test may set Id to put a wrong identifier in the manifest; the protocol below still
    // carries the real key.
    const std::string id = Id.empty() ? "MDFe" + chave : Id;
    std::string descargas;
    // Summed over the cities, so that the total agrees with the documents listed: two cities with
    // 2 and 1 keys give qCTe 3.
    int qCTe = 0;
    for (const auto& [cidade, ctes] : Descargas) {
        // Only two city codes are known here: any name other than CAMPINAS gets the second one.
        descargas += "<infMunDescarga><cMunDescarga>" + std::string(cidade == "CAMPINAS" ? "3509502" : "3547809") +
                     "</cMunDescarga><xMunDescarga>" + cidade + "</xMunDescarga>";
        for (const std::string& c : ctes) descargas += "<infCTe><chCTe>" + c + "</chCTe></infCTe>";
        descargas += "</infMunDescarga>";
        qCTe += static_cast<int>(ctes.size());
    }
    // In the 44-digit key, 35 digits come before the numeric code (2+4+14+2+3+9+1). It is
    // therefore read at 35 with length 8, and the check digit at 43.
    const std::string manifesto =
        "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe Id=\"" + id +
        "\" versao=\"3.00\"><ide><cUF>31</cUF><tpAmb>2</tpAmb><tpEmit>1</tpEmit><mod>58</mod><serie>1</serie>"
        "<nMDF>" +
        std::to_string(Numero) + "</nMDF><cMDF>" + chave.substr(35, 8) + "</cMDF><cDV>" + chave.substr(43, 1) +
        "</cDV><modal>1</modal><dhEmi>2024-03-01T10:00:00-03:00</dhEmi><tpEmis>1</tpEmis><procEmi>0</procEmi>"
        "<verProc>3.0.18</verProc><UFIni>MG</UFIni><UFFim>SP</UFFim><infMunCarrega>"
        "<cMunCarrega>3106200</cMunCarrega><xMunCarrega>BELO HORIZONTE</xMunCarrega></infMunCarrega>"
        "<infPercurso><UFPer>RJ</UFPer></infPercurso></ide>"
        "<emit><CNPJ>12345678000195</CNPJ><IE>0620000000000</IE><xNome>ALFA BETA</xNome><enderEmit>"
        "<xLgr>RUA A</xLgr><nro>1</nro><xBairro>CENTRO</xBairro><cMun>3106200</cMun><xMun>BELO HORIZONTE</xMun>"
        "<UF>MG</UF></enderEmit></emit>"
        "<infModal versaoModal=\"3.00\"><rodo><infANTT><RNTRC>12345678</RNTRC></infANTT><veicTracao>"
        "<placa>ABC1234</placa><tara>5000</tara><capKG>20000</capKG><capM3>80</capM3><condutor>"
        "<xNome>JOAO MOTORISTA</xNome><CPF>12345678909</CPF></condutor><tpRod>03</tpRod><tpCar>02</tpCar>"
        "<UF>MG</UF></veicTracao></rodo></infModal><infDoc>" +
        descargas + "</infDoc><tot><qCTe>" + std::to_string(qCTe) + "</qCTe><vCarga>" + VCarga +
        "</vCarga><cUnid>01</cUnid><qCarga>" + QCarga + "</qCarga></tot></infMDFe></MDFe>";
    // An Id that is no key is left unsigned: the reader refuses it first.
    const std::string assinado =
        Id.empty() ? RetirarDeclaracaoXML(AssinadorTeste().Assinar(manifesto, "MDFe", "infMDFe")) : manifesto;
    // The declaration is allowed only at the start of an XML document, which is why the signed
    // manifest lost its own before being embedded. The digest in the protocol is taken from the
    // signed text, so it matches the signature.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<mdfeProc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\">" +
           assinado +
           "<protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb>"
           "<verAplic>SVRS</verAplic><chMDFe>" +
           chave + "</chMDFe><dhRecbto>2024-03-01T10:01:00-03:00</dhRecbto><nProt>" + Protocolo + "</nProt>" +
           DigValDoAssinado(assinado) +
           "<cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt></protMDFe></mdfeProc>";
}

void TArquivoManifesto::Gravar(const std::string& Arquivo) const {
    std::filesystem::create_directories(std::filesystem::path(Arquivo).parent_path());
    // Binary mode keeps the bytes as built, and the temporary stream closes at the end of the
    // statement, so the file can be read at once.
    std::ofstream(Arquivo, std::ios::binary) << Xml();
}
