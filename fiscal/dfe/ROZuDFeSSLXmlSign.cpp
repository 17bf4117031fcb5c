#include "fiscal/dfe/ROZuDFeSSLXmlSign.h"

#include "fiscal/xml/ROZuException.h"

std::string TDFeSSLXmlSignClass::Assinar(const std::string&, const std::string&, const std::string&,
                                         const std::string&, const std::string&, const std::string&,
                                         const std::string&) {
    throw VIVOvOVaRuruvizir(ClassName() + ".Assinar, não implementado");
}

bool TDFeSSLXmlSignClass::Validar(const std::string&, const std::string&, std::string& MsgErro) {
    MsgErro.clear();
    throw VIVOvOVaRuruvizir("\"Validar\" não suportado em: " + ClassName());
}

bool TDFeSSLXmlSignClass::VerificarAssinatura(const std::string&, std::string& MsgErro, const std::string&,
                                              const std::string&, const std::string&, const std::string&,
                                              const std::string&) {
    MsgErro.clear();
    throw VIVOvOVaRuruvizir("\"ValidarAssinatura\" não suportado em: " + ClassName());
}
